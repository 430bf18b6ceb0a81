#include "render/radarcolortable.h"

#include "clientdata/mulbytes.h"
#include "foundation/cgfile.h"

#include <algorithm>

CRadarColorTable::CRadarColorTable(const CGFile& file) : m_pColors(std::make_unique<uint16_t[]>(ENTRY_QTY))
{
    // One read gives what CRadarColorReader reads entry by entry: a mapped file answers its mapped
    // bytes, which this read is held to, and any other the bytes a read gets; an entry not read
    // whole is black.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(m_pColors.get());
    int got = file.ReadThroughHandle(0, bytes, int(ENTRY_QTY * 2));
    uint32_t entries = uint32_t(std::max(got, 0)) / 2;
    for (uint32_t i = 0; i < entries; ++i)
        m_pColors[i] = GetMulU16(bytes + size_t(i) * 2);
    std::fill(m_pColors.get() + entries, m_pColors.get() + ENTRY_QTY, uint16_t(0));
}
