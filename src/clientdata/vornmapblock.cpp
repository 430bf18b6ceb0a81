#include "clientdata/vornmapblock.h"

#include "clientdata/uopmapfile.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"

#include <cstring>

void CVornMapBlock::Load(int bx, int by, const CClientSource& source, bool unpatched)
{
    int n = bx * 512 + by;
    if (!LoadMapped(n, source, unpatched)) {
        ReadTerrain(n, m_Terrain, source);
        LoadStatics(n, source);
    }
    // The cell values are left as they are: the colour key says they were made for no draw mode, so
    // their first use makes them. Not writing them saves a third of the block's memory traffic.
    Touch();
}

namespace {

// The file and offset of block n's terrain record: map0.mul, or verdata.mul for a patch. `patched`
// tells which.
const CGFile& LocateTerrain(int n, const CClientSource& source, int64_t& offset, bool& patched)
{
    CUOIndexRec patch;
    patched = FindVerData(VERFILE_MAP, uint32_t(n), patch, source.GetPatches());
    // A map patch is always one whole record; its length is not consulted.
    offset = patched ? int64_t(patch.m_dwOffset) : int64_t(n) * CVornMapBlock::TERRAIN_SIZE;
    return source.GetFile(patched ? int(VERFILE_VERDATA) : int(VERFILE_MAP));
}

} // namespace

bool CVornMapBlock::LoadMapped(int n, const CClientSource& source, bool unpatched)
{
    const CGFile& map = source.GetFile(VERFILE_MAP);
    const CGFile& index = source.GetFile(VERFILE_STAIDX);
    const CGFile& data = source.GetFile(VERFILE_STATICS);
    const uint8_t* terrain = map.GetMappedData();
    const uint8_t* entries = index.GetMappedData();
    const uint8_t* records = data.GetMappedData();
    if (terrain == nullptr || entries == nullptr || records == nullptr || source.GetUopMap().IsOpen() || n < 0 ||
        (int64_t(n) + 1) * TERRAIN_SIZE > map.GetMappedSize())
        return false;
    CUOIndexRec patch;
    if (!unpatched && (FindVerData(VERFILE_MAP, uint32_t(n), patch, source.GetPatches()) ||
                       FindVerData(VERFILE_STATICS, uint32_t(n), patch, source.GetPatches())))
        return false;
    if (!LoadMappedStatics(n, entries, index.GetMappedSize(), records, data.GetMappedSize()))
        return false;
    std::memcpy(m_Terrain, terrain + size_t(n) * TERRAIN_SIZE, TERRAIN_SIZE);
    // The copies may have met pages a file lost meanwhile: then the long way reads them again.
    if (map.HasShrunk() || index.HasShrunk() || data.HasShrunk()) {
        FreeStatics();
        return false;
    }
    return true;
}

bool CVornMapBlock::CanReadTerrain(int n, const CClientSource& source)
{
    int64_t offset;
    bool patched;
    const CGFile& file = LocateTerrain(n, source, offset, patched);
    if (!file.IsOpen() || offset < 0)
        return false;
    uint8_t terrain[TERRAIN_SIZE];
    if (!patched && source.GetUopMap().IsOpen())
        return source.GetUopMap().ReadBlock(n, terrain);
    if (file.GetMappedSpan(offset, TERRAIN_SIZE) != nullptr)
        return true;
    return file.ReadAt(offset, terrain, TERRAIN_SIZE) == TERRAIN_SIZE;
}

void CVornMapBlock::ReadTerrain(int n, uint8_t* terrain, const CClientSource& source)
{
    int64_t offset;
    bool patched;
    const CGFile& file = LocateTerrain(n, source, offset, patched);
    if (!file.IsOpen() || offset < 0) {
        std::memset(terrain, 0, TERRAIN_SIZE);
        throw CVornError(2, VORN_E_FAIL, "CVornMapBlock: Seek Ver");
    }
    // From a UOP container through its index; else straight from the mapped file when it is
    // mapped (a copy of known size), read otherwise, and read again when the copy met pages that
    // another program's shortening took away (the read is then short).
    if (!patched && source.GetUopMap().IsOpen()) {
        if (!source.GetUopMap().ReadBlock(n, terrain)) {
            std::memset(terrain, 0, TERRAIN_SIZE);
            throw CVornError(2, VORN_E_FAIL, "CVornMapBlock: Read");
        }
        return;
    }
    const uint8_t* mapped = file.GetMappedSpan(offset, TERRAIN_SIZE);
    if (mapped != nullptr)
        std::memcpy(terrain, mapped, TERRAIN_SIZE);
    if ((mapped == nullptr || file.HasShrunk()) &&
        file.ReadAt(offset, terrain, TERRAIN_SIZE) != TERRAIN_SIZE) {
        std::memset(terrain, 0, TERRAIN_SIZE);
        throw CVornError(2, VORN_E_FAIL, "CVornMapBlock: Read");
    }
}
