#pragma once
#include <cstdint>

// The one random generator of the game, the linear congruential generator of the classic C
// runtime, so that a seeded game replays the same numbers everywhere: state 1 at start,
// state := state * 214013 + 2531011, each draw yields bits 16 to 30 (0 to 32767).
int RandomDraw();
void RandomSetState(uint32_t state);
