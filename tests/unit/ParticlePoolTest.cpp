// The particle pool hands out the most recently freed particle first, never allocates after it
// is made, and refuses to hand out more than it holds.
#include "particles/RecyclingParticleArray.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Pointer subtraction yields an element index only for a particle stored inside pool.particles, so
// pass nothing else.
int IndexOf(const RecyclingParticleArray& pool, const Particle* particle) {
    return static_cast<int>(particle - pool.particles.data());
}

// The particles stay live after the call. Asking for more than are free lets New's out_of_range
// escape and fail the calling test.
std::vector<int> HandOut(RecyclingParticleArray& pool, int count) {
    std::vector<int> indices;
    for (int i = 0; i < count; ++i) indices.push_back(IndexOf(pool, pool.New()));
    return indices;
}

// The final count check shows that the refused New left the pool unchanged.
void ExpectFull(RecyclingParticleArray& pool) {
    try {
        pool.New();
        ADD_FAILURE() << "New handed out a particle from a full pool";
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(std::string(error.what()), "RecyclingParticleArray::New: too many objects!");
    }
    EXPECT_EQ(pool.LiveCount(), pool.Capacity());
}

TEST(ParticlePool, HandsOutTheLastIndexFirstAndRefusesWhenFull) {
    RecyclingParticleArray pool(3);
    EXPECT_EQ(pool.particles[0].size, 1.0f);
    EXPECT_EQ(pool.particles[0].lifetime, 1.0f);
    EXPECT_EQ(pool.particles[0].age, 1.0f);
    // Index 2 is on top of the free stack of a fresh pool, so three calls give 2, 1, 0.
    EXPECT_EQ(HandOut(pool, 3), (std::vector<int>{2, 1, 0}));
    ExpectFull(pool);
    for (const int capacity : {0, -5}) {
        RecyclingParticleArray empty(capacity);
        EXPECT_EQ(empty.Capacity(), 0);
        ExpectFull(empty);
    }
}

TEST(ParticlePool, AFreedParticleComesBackFirstAndZeroed) {
    RecyclingParticleArray pool(3);
    HandOut(pool, 3);
    Particle& middle = pool.particles[1];
    middle.size = 7;
    middle.color = {1, 2, 3, 4};
    middle.velocity = {5, 6, 0};
    middle.decay = true;
    pool.Delete(&middle);
    EXPECT_EQ(pool.LiveCount(), 2);
    Particle* again = pool.New();
    EXPECT_EQ(again, &middle);
    EXPECT_TRUE(again->alive);
    // Recycled fields are 0, not the 1.0 that a fresh pool starts with.
    EXPECT_EQ(again->size, 0);
    EXPECT_EQ(again->lifetime, 0);
    EXPECT_EQ(again->color, (ParticleColor{0, 0, 0, 0}));
    EXPECT_EQ(again->velocity, (Vector{0, 0, 0}));
    EXPECT_FALSE(again->decay);
}

TEST(ParticlePool, DeletingWhatIsNotAnAliveParticleOfThePoolChangesNothing) {
    RecyclingParticleArray pool(3);
    HandOut(pool, 1);  // index 2
    Particle stranger;
    // Marked alive so that the flag alone cannot get a foreign particle accepted.
    stranger.alive = true;
    pool.Delete(&stranger);
    // Index 0 is already free. Pushing it a second time would later hand the same particle to two
    // callers, and the final order 1, 0 would change.
    pool.Delete(&pool.particles[0]);  // not alive
    pool.Delete(nullptr);
    EXPECT_EQ(pool.LiveCount(), 1);
    EXPECT_EQ(HandOut(pool, 2), (std::vector<int>{1, 0}));
}

// Indices 0 and 2 alive, 3 and 1 free (1 on top): DeleteAll pushes 0, then 2.
TEST(ParticlePool, DeleteAllFreesInAscendingOrderAndKeepsTheFields) {
    RecyclingParticleArray pool(4);
    HandOut(pool, 4);
    pool.Delete(&pool.particles[3]);
    pool.Delete(&pool.particles[1]);
    pool.particles[0].size = 10;
    pool.particles[2].size = 20;
    pool.DeleteAll();
    EXPECT_EQ(pool.LiveCount(), 0);
    EXPECT_FALSE(pool.particles[0].alive);
    // From bottom to top the free stack is 3, 1, 0, 2, and it is emptied from the top.
    EXPECT_EQ(HandOut(pool, 4), (std::vector<int>{2, 0, 1, 3}));
    // The sizes survive both DeleteAll and the New calls after it, so the zeroing belongs to
    // Delete and not to New.
    EXPECT_EQ(pool.particles[0].size, 10);
    EXPECT_EQ(pool.particles[2].size, 20);
}

}  // namespace
