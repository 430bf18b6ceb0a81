// The picture of the world overview: the whole map at 16 cells per pixel, 384 x 256 pixels of
// 16-bit 5-5-5 colour, each pixel the mean colour of its 256 cells as the map view draws them at
// the default settings (terrain and statics in radar colours, no height clip).
#pragma once

#include "clientdata/clientsource.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CWorldOverview
{
public:
    static constexpr int CELLS_PER_PIXEL = 16;
    static constexpr int WIDTH = 384; // 6144 / 16
    static constexpr int HEIGHT = 256; // 4096 / 16

    // Builds the picture from the source, row by row from the top (WIDTH * HEIGHT values). Blocks
    // that cannot be read count as black, as the view draws them. False when `stop` was set first.
    static bool Build(const CClientSource& source, std::vector<uint16_t>& pixels, const std::atomic<bool>& stop);
};
