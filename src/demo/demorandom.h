// A small deterministic random source for the demo world: the same seed gives the same sequence
// on every system and library version (the standard distributions do not promise that).
#pragma once

#include <cstdint>

class CDemoRandom
{
public:
    explicit CDemoRandom(uint64_t seed) : m_state(seed) {}

    // Mixes the bits of a value (splitmix64); also serves as a hash of coordinates.
    static uint64_t Mix(uint64_t value)
    {
        value += 0x9E3779B97F4A7C15ull;
        value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
        value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
        return value ^ (value >> 31);
    }
    // A hash of a cell and a salt, uniform in 0 to 2^32 - 1.
    static uint32_t HashCell(int x, int y, uint32_t salt)
    {
        return uint32_t(
            Mix((uint64_t(uint32_t(x)) << 32 | uint32_t(y)) ^ (uint64_t(salt) * 0xD6E8FEB86659FD93ull)) >>
            32);
    }
    // The same hash as a fraction in [0, 1).
    static double CellFraction(int x, int y, uint32_t salt)
    {
        return HashCell(x, y, salt) * (1.0 / 4294967296.0);
    }

    uint64_t Next()
    {
        m_state += 0x9E3779B97F4A7C15ull;
        uint64_t value = m_state;
        value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
        value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
        return value ^ (value >> 31);
    }
    // Uniform in lo to hi inclusive (hi >= lo).
    int Range(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }
    // Uniform in [0, 1).
    double Fraction() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    bool Chance(double probability) { return Fraction() < probability; }

private:
    uint64_t m_state;
};
