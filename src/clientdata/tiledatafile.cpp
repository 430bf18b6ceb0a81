/*
 * Works out the record layout from the file's size, turns tile ids into byte offsets with it, and
 * reads single records. A caller first gets the layout, which is derived afresh from the open file
 * on each request, then computes the record's offset and size from it and passes both to
 * ReadTileRecord. That offset counts only when no patch covers the record's group.
 */
#include "clientdata/tiledatafile.h"

#include "clientdata/clientsource.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"

namespace {

constexpr int kItemCounts[] = {0x4000, 0x8000, 0x10000};

// A classic terrain group is 4 + 32 * 26 = 836 bytes and a classic item group 4 + 32 * 37 = 1188;
// 512 of each make the 1,036,288 bytes of the classic file.
int64_t GroupSize(int recordSize)
{
    return TILE_GROUP_HEADER + int64_t(TILE_GROUP_RECORDS) * recordSize;
}

} // namespace

bool CTileDataLayout::FromFileSize(int64_t size, CTileDataLayout& layout)
{
    // Every layout and item count gives a different size, so at most one fits.
    for (int flags : {CLASSIC_FLAGS, NEWER_FLAGS}) {
        for (int count : kItemCounts) {
            CTileDataLayout candidate(flags, count);
            if (candidate.GetFileSize() == size) {
                // The caller's layout is written only on a match, so a default set beforehand
                // survives an unknown size.
                layout = candidate;
                return true;
            }
        }
    }
    return false;
}

std::string CTileDataLayout::DescribeUnknownSize(int64_t size)
{
    return "tiledata.mul has " + std::to_string(size) +
           " bytes and fits neither the classic nor the newer record layout with 16384, "
           "32768 or 65536 items; tile names are not read";
}

int64_t CTileDataLayout::GetTerrainSectionSize() const
{
    return (TILE_TERRAIN_IDS / TILE_GROUP_RECORDS) * GroupSize(GetTerrainRecordSize());
}

int64_t CTileDataLayout::GetFileSize() const
{
    return GetTerrainSectionSize() + (m_iItemCount / TILE_GROUP_RECORDS) * GroupSize(GetItemRecordSize());
}

// Counts the headers of the groups before t's and that of its own: classic id 33 lies at 33 * 26 +
// 4 + 4 = 866, the second record of the second group.
int64_t CTileDataLayout::GetTerrainOffset(uint32_t t) const
{
    return int64_t(t) * GetTerrainRecordSize() + int64_t(t / TILE_GROUP_RECORDS) * TILE_GROUP_HEADER +
           TILE_GROUP_HEADER;
}

int64_t CTileDataLayout::GetItemOffset(int64_t i) const
{
    return GetTerrainSectionSize() + TILE_GROUP_HEADER + (i / TILE_GROUP_RECORDS) * TILE_GROUP_HEADER +
           i * GetItemRecordSize();
}

CTileDataLayout GetOpenTileDataLayout(const CClientSource& source, const char* seekError,
                                      const char* sizeError)
{
    const CGFile& file = source.GetFile(VERFILE_TILEDATA);
    if (!file.IsOpen())
        throw CVornError(2, VORN_E_FAIL, seekError);
    CTileDataLayout layout = TILEDATA_CLASSIC;
    if (!CTileDataLayout::FromFileSize(file.GetLength(), layout))
        throw CVornError(2, VORN_E_FAIL, sizeError);
    return layout;
}

int GetOpenTileDataItemCount(const CClientSource& source)
{
    const CGFile& file = source.GetFile(VERFILE_TILEDATA);
    CTileDataLayout layout = TILEDATA_CLASSIC;
    // The result can be ignored: on an unknown size the layout stays classic, and so does the
    // count.
    if (file.IsOpen())
        CTileDataLayout::FromFileSize(file.GetLength(), layout);
    return layout.GetItemCount();
}

void ReadTileRecord(const CClientSource& source, uint32_t group, int indexInGroup, int64_t fileOffset,
                    uint8_t* record, int size, const char* seekError, const char* readError)
{
    CUOIndexRec patch;
    int64_t offset = fileOffset;
    int slot = VERFILE_TILEDATA;
    if (FindVerData(VERFILE_TILEDATA, group, patch, source.GetPatches())) {
        slot = VERFILE_VERDATA;
        // A patch holds the whole group, header included, so the place in the file no longer
        // matters. Position 3 of a classic item group lies 4 + 3 * 37 = 115 bytes into the patch;
        // its records are taken to be of the same size as the file's.
        offset = int64_t(patch.m_dwOffset) + int64_t(indexInGroup) * size + TILE_GROUP_HEADER;
    }
    const CGFile& file = source.GetFile(slot);
    if (!file.IsOpen() || offset < 0)
        throw CVornError(2, VORN_E_FAIL, seekError);
    if (file.ReadAt(offset, record, size) != size)
        throw CVornError(2, VORN_E_FAIL, readError);
}

void CopyTileName(const uint8_t* name, char* out)
{
    int length = 0;
    while (length < TILE_NAME_SIZE && name[length] != 0) {
        out[length] = char(name[length]);
        ++length;
    }
    // A name filling all 20 bytes has no zero of its own; the loop then stops at 20 and the end
    // goes into the 21st byte.
    out[length] = '\0';
}
