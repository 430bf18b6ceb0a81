// The text of a region's section as read, with what the region held when it had been read, part
// by part. A save writes each line as read while its part still holds that, so an untouched region
// comes back as it was. The text outlives a deleted region, so that a region brought back exactly
// (an undone deletion) is written in its old place again.
#pragma once

#include "world/cregionbase.h"
#include "world/crecordtext.h"

#include <array>
#include <string_view>
#include <vector>

class CRegionLabel;

class CRegionText
{
public:
    CRegionText(CScript& script, int serial) : m_text(script, serial) {}

    CRecordText& GetText() { return m_text; }
    const CRecordText& GetText() const { return m_text; }
    // What the region holds now is what its text says; `groupName`, when given, stands for the
    // name of the group the region is to be in (a region read apart joins it later).
    void Snapshot(const CRegionLabel& region, const std::string_view* groupName = nullptr);
    // The region holds exactly what the text said when it had been read.
    bool Matches(const CRegionLabel& region) const;
    // Writes the region through the text.
    void Write(const CRegionLabel& region, CMapScriptWriter& writer) const;

private:
    class CParts;
    // What the part held when read (nothing for the parts without a value of their own).
    std::string_view GetReadPart(int part) const;
    bool IsPartAsRead(const CRegionLabel& region, int part) const;
    bool HoldsEveryPart(const CRegionLabel& region) const;
    // The region holds the extra keys it held when read, each with its value then.
    bool HoldsEveryExtra(const CRegionLabel& region) const;
    // The value of the extra key when read; false when the region did not hold it.
    bool FindExtra(std::string_view key, std::string_view& value) const;
    // The extra keys when read, in the order of the region's table.
    size_t GetReadExtraCount() const { return m_extraEnds.size() / 2; }
    std::string_view GetReadExtraName(size_t index) const;
    std::string_view GetReadExtraValue(size_t index) const;

    CRecordText m_text;
    // What the region held when read, in one text: each part from RP_HEADER on (m_partEnds), then
    // the extra keys, name and value by turns (m_extraEnds).
    CGString m_read;
    std::array<uint32_t, RP_QTY> m_partEnds{};
    std::vector<uint32_t> m_extraEnds;
};
