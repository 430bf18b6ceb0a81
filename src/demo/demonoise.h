// Gradient noise for the demo world's landscape: smooth pseudo-random fields built only from
// integer hashing and the four basic operations, so the output is the same on every run and build.
#pragma once

#include <cstdint>

class CDemoNoise
{
public:
    explicit CDemoNoise(uint32_t seed) : m_seed(seed) {}

    // One octave of gradient noise, roughly in -1 to 1, 0 at every integer lattice point.
    double Gradient(double x, double y) const { return GradientWithSeed(x, y, m_seed); }
    // Sum of octaves, each at twice the frequency and half the weight of the one before, scaled
    // back to roughly -1 to 1.
    double Fractal(double x, double y, int octaves) const;
    // Ridged noise: sharp crests where the octaves cross zero, 0 to 1 (1 on a crest).
    double Ridged(double x, double y, int octaves) const;

private:
    double GradientWithSeed(double x, double y, uint32_t seed) const;

    uint32_t m_seed;
};
