#include "clientdata/tiledatafile.h"

#include "clientdata/clientfiles.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"

void ReadTileRecord(uint32_t group, int indexInGroup, int64_t fileOffset, uint8_t* record, int size,
                    const char* seekError, const char* readError)
{
    CUOIndexRec patch;
    int64_t offset = fileOffset;
    int slot = VERFILE_TILEDATA;
    if (FindVerData(VERFILE_TILEDATA, group, patch)) {
        slot = VERFILE_VERDATA;
        offset = int64_t(patch.m_dwOffset) + int64_t(indexInGroup) * size + TILE_GROUP_HEADER;
    }
    const CGFile& file = g_ClientFiles.GetFile(slot);
    if (!file.IsOpen() || offset < 0)
        throw CVornError(2, VORN_E_FAIL, seekError);
    if (file.ReadAt(offset, record, size) != size)
        throw CVornError(2, VORN_E_FAIL, readError);
}

void CopyTileName(const uint8_t* name, char* out)
{
    int length = 0;
    while (length < 20 && name[length] != 0) {
        out[length] = char(name[length]);
        ++length;
    }
    out[length] = '\0';
}
