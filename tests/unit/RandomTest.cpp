/*
 * Seeds the generator with 1 and pins its first ten draws in order.
 */
#include "script/Random.h"

#include <gtest/gtest.h>

TEST(Random, SeedOneGivesTheClassicSequence) {
    RandomSetState(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (const int value : expected) EXPECT_EQ(RandomDraw(), value);
}
