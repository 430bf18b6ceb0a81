/*
 * Hashes the four lattice corners around a point to gradient directions and blends their slopes
 * into one smooth value. Fractal and Ridged sum several such octaves, moving the sample point in
 * between, and divide by the total weight, so octaves must be at least 1. Each octave derives its
 * own seed from m_seed, and no call changes the object.
 */
#include "demo/demonoise.h"

#include "demo/demorandom.h"

#include <cmath>

namespace {

// Sixteen gradient directions of length 1 (the vectors of a regular 16-gon, written out so that
// no trigonometric function is involved).
constexpr double kGradients[16][2] = {
    {1.0, 0.0},  {0.92387953, 0.38268343},   {0.70710678, 0.70710678},   {0.38268343, 0.92387953},
    {0.0, 1.0},  {-0.38268343, 0.92387953},  {-0.70710678, 0.70710678},  {-0.92387953, 0.38268343},
    {-1.0, 0.0}, {-0.92387953, -0.38268343}, {-0.70710678, -0.70710678}, {-0.38268343, -0.92387953},
    {0.0, -1.0}, {0.38268343, -0.92387953},  {0.70710678, -0.70710678},  {0.92387953, -0.38268343},
};

double Fade(double t)
{
    // Slope and curvature are zero at 0 and 1, so neighbouring cells join without a visible
    // crease.
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double Corner(int ix, int iy, uint32_t seed, double dx, double dy)
{
    const double* g = kGradients[CDemoRandom::HashCell(ix, iy, seed) & 15];
    return g[0] * dx + g[1] * dy;
}

} // namespace

double CDemoNoise::GradientWithSeed(double x, double y, uint32_t seed) const
{
    // Floor, not a plain cast, keeps dx within 0 to 1 for negative input: -0.25 gives cell -1 and
    // dx 0.75.
    double fx = std::floor(x);
    double fy = std::floor(y);
    int ix = int(fx);
    int iy = int(fy);
    double dx = x - fx;
    double dy = y - fy;
    double n00 = Corner(ix, iy, seed, dx, dy);
    double n10 = Corner(ix + 1, iy, seed, dx - 1.0, dy);
    double n01 = Corner(ix, iy + 1, seed, dx, dy - 1.0);
    double n11 = Corner(ix + 1, iy + 1, seed, dx - 1.0, dy - 1.0);
    double u = Fade(dx);
    double v = Fade(dy);
    double top = n00 + (n10 - n00) * u;
    double bottom = n01 + (n11 - n01) * u;
    // The raw range is about -0.7 to 0.7.
    return (top + (bottom - top) * v) * 1.4;
}

double CDemoNoise::Fractal(double x, double y, int octaves) const
{
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += GradientWithSeed(x, y, m_seed + uint32_t(octave) * 7919u) * weight;
        total += weight;
        weight *= 0.5;
        // Rotate a little between octaves so that lattice lines of the octaves do not line up.
        double nx = x * 1.6 - y * 1.2;
        // The factors 1.6 and 1.2 form a vector of length 2, so this step also doubles the
        // frequency.
        double ny = x * 1.2 + y * 1.6;
        x = nx + 17.31;
        y = ny - 9.77;
    }
    return sum / total;
}

double CDemoNoise::Ridged(double x, double y, int octaves) const
{
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    double previous = 1.0;
    for (int octave = 0; octave < octaves; ++octave) {
        double n = 1.0 - std::fabs(GradientWithSeed(x, y, m_seed + 104729u + uint32_t(octave) * 7919u));
        n *= n;
        // Scaling by the previous octave gathers fine detail on the crests and leaves the valleys
        // smooth.
        sum += n * weight * previous;
        previous = n;
        total += weight;
        weight *= 0.5;
        double nx = x * 1.6 - y * 1.2;
        double ny = x * 1.2 + y * 1.6;
        x = nx - 5.13;
        y = ny + 11.41;
    }
    return sum / total;
}
