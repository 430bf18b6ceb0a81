#include "render/radarcolor.h"

#include "clientdata/clientfiles.h"
#include "clientdata/mulbytes.h"

uint16_t ReadRadarColor(uint32_t index)
{
    return ReadRadarColor(g_ClientFiles.GetFile(VERFILE_RADARCOL), index);
}

uint16_t ReadRadarColor(const CGFile& file, uint32_t index)
{
    int64_t offset = int64_t(index) * 2;
    if (const uint8_t* bytes = file.GetMappedSpan(offset, 2))
        return GetMulU16(bytes);
    // A file that could not be mapped is read the plain way; a short read is black.
    uint8_t bytes[2];
    if (file.ReadAt(offset, bytes, 2) != 2)
        return 0;
    return GetMulU16(bytes);
}

CRadarColorReader::CRadarColorReader() : CRadarColorReader(g_ClientFiles.GetFile(VERFILE_RADARCOL)) {}

CRadarColorReader::CRadarColorReader(const CGFile& file) : m_pFile(&file)
{
    m_pMapped = file.GetMappedData();
    m_iEntries = m_pMapped != nullptr ? uint64_t(file.GetMappedSize() / 2) : 0;
}
