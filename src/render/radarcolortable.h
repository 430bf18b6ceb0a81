// Every radar colour a cell can take, read from radarcol.mul once: a pass that draws many blocks
// looks each colour up in memory of its own instead of in the file. Its colours are those
// CRadarColorReader reads, entries the file lacks black.
#pragma once

#include "render/radarcolor.h"

#include <cstdint>
#include <memory>

class CGFile;

class CRadarColorTable
{
public:
    // Entries 0 to ENTRY_QTY - 1: every terrain tile id and every item's RADARCOL_ITEM_BASE + id.
    static constexpr uint32_t ENTRY_QTY = RADARCOL_ITEM_BASE + 0x10000;

    // Reads the table from the radarcol.mul `file` through its handle, so the file's pages do not
    // stay in the process's memory as mapped ones would.
    explicit CRadarColorTable(const CGFile& file);

    // Entry `index`, which must be below ENTRY_QTY.
    uint16_t Read(uint32_t index) const { return m_pColors[index]; }
    // The ENTRY_QTY entries.
    const uint16_t* GetEntries() const { return m_pColors.get(); }

private:
    std::unique_ptr<uint16_t[]> m_pColors;
};
