// A position on the map: column, row, height and map plane, with its script text form.
#pragma once

#include "foundation/mapconst.h"

#include <cstdint>
#include <string_view>

class CRegionBase;

class CPointBase
{
public:
    int16_t x = -1;
    int16_t y = -1;
    int8_t z = 0;
    uint8_t map = 0; // map plane; 0 for the normal map

    constexpr CPointBase() = default;
    constexpr CPointBase(int px, int py, int pz = 0, int plane = 0)
        : x(static_cast<int16_t>(px)), y(static_cast<int16_t>(py)), z(static_cast<int8_t>(pz)),
          map(static_cast<uint8_t>(plane))
    {
    }

    // x = y = -1, z = 0, plane 0.
    void InitInvalid();
    // On the map (0 <= x < 6144, 0 <= y < 4096) and -127 < z < 127; the plane is not checked.
    bool IsValid() const;

    // "%d,%d", "%d,%d,%d" or "%d,%d,%d,%d" as z and the plane require, in a temporary string.
    const char* FormatText() const;
    // Reads the text form, splitting `text` in place; answers the number of parts read (0 to 4).
    // A number too large for its place is kept by its low bits, as the server reads it.
    int ParseText(char* text);
    // The places of the text form whose numbers do not fit them (x and y from -32768 to 32767, z
    // from -128 to 127, the plane from 0 to 255), so that ParseText reads them wrapped round.
    enum : unsigned
    {
        FIELD_X = 1,
        FIELD_Y = 2,
        FIELD_Z = 4,
        FIELD_MAP = 8,
    };
    static unsigned FindFieldsOutOfRange(std::string_view text);

    // Sector holding the point (row * 96 + column); meaningful for valid points only.
    int GetSectorIndex() const { return (y / SECTOR_SIZE) * SECTOR_COLS + x / SECTOR_SIZE; }

    // The region of the given type that contains the point, or null when the point is not valid.
    // Defined by the world model, which owns the sectors.
    CRegionBase* FindRegion(uint32_t typeMask) const;

    friend constexpr bool operator==(const CPointBase& a, const CPointBase& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.map == b.map;
    }
    friend constexpr bool operator!=(const CPointBase& a, const CPointBase& b) { return !(a == b); }
};
