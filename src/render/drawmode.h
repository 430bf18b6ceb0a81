// The draw mode: how a block's cell values are made from its terrain and statics. It is also the
// key under which a block caches the values it made, so any change of it remakes every block shown.
#pragma once

#include "world/mapsettings.h"

#include <cstdint>

inline constexpr uint16_t DRAW_CLIPZ_MASK = 0x00FF; // ClipZ as a signed 8-bit value
inline constexpr uint16_t DRAW_RADARCOLOR = 0x2000; // tile indices become radarcol.mul colours
inline constexpr uint16_t DRAW_STATICS = 0x4000;    // statics can cover the terrain
inline constexpr uint16_t DRAW_TERRAIN = 0x8000;    // the terrain is drawn

// The draw mode of a settings record.
inline uint16_t GetDrawMode(const CMapSettings& settings)
{
    uint16_t mode = uint16_t(settings.ClipZ & DRAW_CLIPZ_MASK);
    if (settings.ShowMap)
        mode |= DRAW_TERRAIN;
    if (settings.ShowStatics)
        mode |= DRAW_STATICS;
    if (settings.ShowColor)
        mode |= DRAW_RADARCOLOR;
    return mode;
}

// The clip height of a draw mode.
inline int GetDrawModeClipZ(uint16_t mode)
{
    return int8_t(mode & DRAW_CLIPZ_MASK);
}
