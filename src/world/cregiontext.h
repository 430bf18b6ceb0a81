// The text of a region's section as read, with what the region held when it had been read, part
// by part. A save writes each line as read while its part still holds that, so an untouched region
// comes back as it was. The text outlives a deleted region, so that a region brought back exactly
// (an undone deletion) is written in its old place again.
#pragma once

#include "world/cregionbase.h"
#include "world/crecordtext.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

class CRegionLabel;

class CRegionText
{
public:
    CRegionText(CScript& script, int serial) : m_text(script, serial) {}

    CRecordText& GetText() { return m_text; }
    const CRecordText& GetText() const { return m_text; }
    // What the region holds now is what its text says.
    void Snapshot(const CRegionLabel& region);
    // The region holds exactly what the text said when it had been read.
    bool Matches(const CRegionLabel& region) const;
    // Writes the region through the text.
    void Write(const CRegionLabel& region, CMapScriptWriter& writer) const;

private:
    class CParts;
    const CGString* FindExtra(std::string_view key) const;

    CRecordText m_text;
    std::array<CGString, RP_QTY> m_parts;
    std::vector<std::pair<CGString, CGString>> m_extras;
};
