#include "render/cellcolors.h"

#include "foundation/cgfile.h"
#include "render/drawmode.h"
#include "render/radarcolor.h"
#include "render/radarcolortable.h"
#include "support/mappedfiles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int TERRAIN_SIZE = 196;
constexpr int STATIC_SIZE = 7;

// A radarcol.mul of `bytes` bytes: entry i is colour (i * 37 + 5) & 0x7FFF, an odd length ends in
// half an entry.
std::string RadarFileBytes(size_t bytes)
{
    std::string file(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) {
        uint16_t colour = uint16_t((i / 2 * 37 + 5) & 0x7FFF);
        file[i] = char(i % 2 == 0 ? colour & 0xFF : colour >> 8);
    }
    return file;
}

// Random blocks: terrain of any tile id and height, statics of any tile id and height, some with a
// cell outside the block, a few at the terrain's height.
struct CRandomBlock
{
    std::vector<uint8_t> terrain = std::vector<uint8_t>(TERRAIN_SIZE);
    std::vector<uint8_t> statics;
    int count = 0;

    explicit CRandomBlock(std::mt19937& random)
    {
        std::uniform_int_distribution<int> byte(0, 255);
        for (uint8_t& b : terrain)
            b = uint8_t(byte(random));
        count = std::uniform_int_distribution<int>(0, 24)(random);
        statics.resize(size_t(count) * STATIC_SIZE);
        for (int i = 0; i < count; ++i) {
            uint8_t* record = statics.data() + size_t(i) * STATIC_SIZE;
            for (int k = 0; k < STATIC_SIZE; ++k)
                record[k] = uint8_t(byte(random));
            record[2] = uint8_t(byte(random) % 9); // x and y: 8 is off the block
            record[3] = uint8_t(byte(random) % 9);
            if (i % 4 == 0 && record[2] < 8 && record[3] < 8)
                record[4] = terrain[4 + size_t(record[3] * 8 + record[2]) * 3 + 2];
        }
    }
};

// The table gives what the reader reads, entry by entry and in the cell values made with it, for
// radar files of every kind: missing, empty, short, ending in half an entry, the classic size, one
// larger than every index a cell can have; each mapped (opened for reading) and read through the
// handle (opened for writing too, which is not mapped).
TEST(CellColoursTest, TheTableGivesWhatTheReaderReads)
{
    struct CFileCase
    {
        bool open;
        size_t size;
        uint32_t flags;
    };
    std::vector<CFileCase> files{{false, 0, OPENF_READ}};
    for (size_t size : {size_t(0), size_t(1), size_t(201), size_t(2 * 0x4000 + 3), size_t(2 * 0x8000),
                        size_t(2 * CRadarColorTable::ENTRY_QTY + 10)})
        for (uint32_t flags : {OPENF_READ, OPENF_READWRITE})
            files.push_back({true, size, flags});
    const uint16_t layers[] = {0,
                               DRAW_TERRAIN,
                               DRAW_STATICS,
                               DRAW_TERRAIN | DRAW_STATICS,
                               DRAW_RADARCOLOR,
                               DRAW_TERRAIN | DRAW_RADARCOLOR,
                               DRAW_STATICS | DRAW_RADARCOLOR,
                               DRAW_TERRAIN | DRAW_STATICS | DRAW_RADARCOLOR};
    const int clips[] = {127, 37, 0, -11, -128};
    std::mt19937 random(15);
    std::vector<CRandomBlock> blocks;
    for (int i = 0; i < 40; ++i)
        blocks.emplace_back(random);
    constexpr size_t ROW_PIXELS = 13; // values written into a wider image, as a band has them
    CTempDir folder;
    for (const CFileCase& c : files) {
        std::string path = folder.WriteFile("radarcol.mul", RadarFileBytes(c.size));
        CGFile file;
        if (c.open) {
            ASSERT_TRUE(file.Open(path.c_str(), c.flags | OPENF_QUIET));
        }
        std::string name =
            !c.open ? std::string("no file")
                    : std::to_string(c.size) +
                          (c.flags == OPENF_READ ? " bytes, mapped" : " bytes, through the handle");
        EXPECT_EQ(file.GetMappedData() != nullptr, kFilesAreMapped && c.open && c.size > 0 && c.flags == OPENF_READ)
            << name;
        const CRadarColorReader reader(file);
        const CRadarColorTable table(file);
        int differ = 0;
        for (uint32_t i = 0; i < CRadarColorTable::ENTRY_QTY; ++i)
            differ += table.Read(i) != reader.Read(i);
        EXPECT_EQ(differ, 0) << name;
        // The file's own entries are there, not only zeros.
        if (c.open && c.size >= 4) {
            EXPECT_EQ(table.Read(1), 42) << name;
        }
        for (uint16_t layer : layers)
            for (int clip : clips) {
                uint16_t mode = uint16_t(layer | (clip & DRAW_CLIPZ_MASK));
                for (const CRandomBlock& block : blocks) {
                    std::vector<uint16_t> plain(8 * ROW_PIXELS, 0x7777), fast(8 * ROW_PIXELS, 0x7777);
                    MakeCellValues(block.terrain.data(), block.statics.data(), block.count, mode, reader,
                                   plain.data(), ROW_PIXELS);
                    MakeCellValues(block.terrain.data(), block.statics.data(), block.count, mode, table,
                                   fast.data(), ROW_PIXELS);
                    ASSERT_EQ(fast, plain) << name << ", mode " << std::hex << mode;
                    // Terrain alone in colour is made the short way: its colours are those of the
                    // tile ids it shows without colours.
                    if (layer == (DRAW_TERRAIN | DRAW_RADARCOLOR)) {
                        std::vector<uint16_t> ids(8 * ROW_PIXELS, 0x7777);
                        MakeCellValues(block.terrain.data(), block.statics.data(), block.count,
                                       uint16_t(mode & ~DRAW_RADARCOLOR), reader, ids.data(), ROW_PIXELS);
                        for (int cy = 0; cy < 8; ++cy)
                            for (int cx = 0; cx < 8; ++cx)
                                ASSERT_EQ(fast[cy * ROW_PIXELS + cx], reader.Read(ids[cy * ROW_PIXELS + cx]))
                                    << name << ", clip " << clip << ", cell " << cx << "," << cy;
                    }
                }
            }
    }
}

} // namespace
