#pragma once
// The particles of one emitter: a fixed number of records made once, handed out and taken back
// without ever allocating. The most recently freed particle is handed out first.
#include "common/Vector.h"

#include <array>
#include <vector>

// Red, green, blue, alpha on the 0-255 scale.
using ParticleColor = std::array<float, 4>;

struct Particle {
    float size = 0;      // point size in pixels
    float lifetime = 0;  // seconds
    float age = 0;       // seconds since it was emitted
    bool decay = false;  // the alpha shrinks every update
    ParticleColor color{};
    ParticleColor colorChange{};  // change of each channel over the whole lifetime
    Vector position;
    Vector velocity;      // scene units per second
    Vector acceleration;  // scene units per second squared
    bool alive = false;
};

class RecyclingParticleArray {
public:
    // A negative capacity is 0. The particles start with size, lifetime and age 1, all free; the
    // first handed out is the last index, index 0 the last one.
    explicit RecyclingParticleArray(int capacity);

    // Throws std::out_of_range ("RecyclingParticleArray::New: too many objects!") when every
    // particle is alive, and then nothing changes; callers that would rather not catch compare
    // LiveCount with Capacity first. The particle keeps what it held until the caller sets it.
    Particle* New();
    // Zeroes the particle and frees it. Nothing for a particle of another pool or one not alive.
    void Delete(Particle* particle);
    // Frees every alive particle, in ascending index order, keeping what it holds.
    void DeleteAll();

    int Capacity() const { return static_cast<int>(particles.size()); }
    int LiveCount() const { return liveCount_; }

    // Walked by index; never grows, so particle addresses stay valid for the pool's life.
    std::vector<Particle> particles;

private:
    std::vector<int> free_;  // a stack: the back is handed out next
    int liveCount_ = 0;
};
