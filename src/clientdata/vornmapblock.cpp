#include "clientdata/vornmapblock.h"

#include "clientdata/clientfiles.h"
#include "clientdata/uopmapfile.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"

#include <cstring>

void CVornMapBlock::Load(int bx, int by)
{
    int n = bx * 512 + by;
    CUOIndexRec patch;
    bool patched = FindVerData(VERFILE_MAP, uint32_t(n), patch);
    // A map patch is always one whole record; its length is not consulted.
    const CGFile& file = g_ClientFiles.GetFile(patched ? int(VERFILE_VERDATA) : int(VERFILE_MAP));
    int64_t offset = patched ? int64_t(patch.m_dwOffset) : int64_t(n) * TERRAIN_SIZE;
    if (!file.IsOpen() || offset < 0) {
        std::memset(m_Terrain, 0, sizeof m_Terrain);
        throw CVornError(2, VORN_E_FAIL, "CVornMapBlock: Seek Ver");
    }
    // From a UOP container through its index; else straight from the mapped file when it is
    // mapped (a copy of known size); read otherwise.
    if (!patched && g_UopMap.IsOpen()) {
        if (!g_UopMap.ReadBlock(n, m_Terrain)) {
            std::memset(m_Terrain, 0, sizeof m_Terrain);
            throw CVornError(2, VORN_E_FAIL, "CVornMapBlock: Read");
        }
    } else if (const uint8_t* mapped = file.GetMappedSpan(offset, TERRAIN_SIZE))
        std::memcpy(m_Terrain, mapped, TERRAIN_SIZE);
    else if (file.ReadAt(offset, m_Terrain, TERRAIN_SIZE) != TERRAIN_SIZE) {
        std::memset(m_Terrain, 0, sizeof m_Terrain);
        throw CVornError(2, VORN_E_FAIL, "CVornMapBlock: Read");
    }
    LoadStatics(n);
    // The cell values are left as they are: the colour key says they were made for no draw mode, so
    // their first use makes them. Not writing them saves a third of the block's memory traffic.
    Touch();
}
