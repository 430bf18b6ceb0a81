#include "render/radarcolor.h"

#include "clientdata/clientfiles.h"
#include "clientdata/mulbytes.h"


uint16_t ReadRadarColor(uint32_t index)
{
    const CGFile& file = g_ClientFiles.GetFile(VERFILE_RADARCOL);
    int64_t offset = int64_t(index) * 2;
    if (const uint8_t* bytes = file.GetMappedSpan(offset, 2))
        return GetMulU16(bytes);
    // A file that could not be mapped is read the plain way; a short read is black.
    uint8_t bytes[2];
    if (file.ReadAt(offset, bytes, 2) != 2)
        return 0;
    return GetMulU16(bytes);
}

CRadarColorReader::CRadarColorReader()
{
    const CGFile& file = g_ClientFiles.GetFile(VERFILE_RADARCOL);
    m_pMapped = file.GetMappedData();
    m_iEntries = uint64_t(file.GetMappedSize() / 2);
}
