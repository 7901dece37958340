/*
 * Each draw advances one shared state, wrapping modulo 2^32; from state 1 the first draw is 41.
 */
#include "script/Random.h"

namespace {
uint32_t randomState = 1;
}

int RandomDraw() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}

void RandomSetState(uint32_t state) { randomState = state; }
