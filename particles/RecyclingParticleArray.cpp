/*
 * Hands out slots of a fixed array through a stack of free indices; New, Delete and DeleteAll keep
 * each slot either alive or on that stack, so the stack's size plus the live count equals the
 * capacity.
 */
#include "particles/RecyclingParticleArray.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

RecyclingParticleArray::RecyclingParticleArray(int capacity) {
    Particle fresh;
    fresh.size = fresh.lifetime = fresh.age = 1.0f;
    particles.assign(static_cast<size_t>(std::max(capacity, 0)), fresh);
    // The stack holds at most one entry per slot, so later pushes never reallocate.
    free_.reserve(particles.size());
    for (int index = 0; index < Capacity(); ++index) free_.push_back(index);
}

Particle* RecyclingParticleArray::New() {
    if (free_.empty()) throw std::out_of_range("RecyclingParticleArray::New: too many objects!");
    Particle& particle = particles[static_cast<size_t>(free_.back())];
    free_.pop_back();
    ++liveCount_;
    particle.alive = true;
    return &particle;
}

void RecyclingParticleArray::Delete(Particle* particle) {
    // Compared as addresses of this pool's one array, so a foreign pointer is never dereferenced.
    const auto first = reinterpret_cast<uintptr_t>(particles.data());
    const auto address = reinterpret_cast<uintptr_t>(particle);
    if (address < first || address >= first + particles.size() * sizeof(Particle)) return;
    // Short-circuiting reads the alive flag only once the address is a slot's start; a second
    // Delete would otherwise stack the index twice and give one slot to two owners.
    if ((address - first) % sizeof(Particle) != 0 || !particle->alive) return;
    *particle = Particle{};
    free_.push_back(static_cast<int>((address - first) / sizeof(Particle)));
    --liveCount_;
}

void RecyclingParticleArray::DeleteAll() {
    for (int index = 0; index < Capacity(); ++index) {
        Particle& particle = particles[static_cast<size_t>(index)];
        // Free slots are already stacked.
        if (!particle.alive) continue;
        particle.alive = false;
        free_.push_back(index);
    }
    liveCount_ = 0;
}
