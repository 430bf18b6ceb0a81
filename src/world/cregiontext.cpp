#include "world/cregiontext.h"

#include "foundation/textutil.h"
#include "world/cmapscriptwriter.h"
#include "world/cregionlabel.h"

#include <algorithm>
#include <vector>

namespace {

// CompareNoCase for texts that need not end in a NUL: A-Z folded to a-z, bytes compared unsigned,
// the shorter of two texts that agree as far as it goes first.
int CompareNoCaseView(std::string_view a, std::string_view b)
{
    auto fold = [](char ch) {
        auto byte = static_cast<unsigned char>(ch);
        return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : int(byte);
    };
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (int difference = fold(a[i]) - fold(b[i]))
            return difference;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace

// The region's parts against the text's record of them.
class CRegionText::CParts : public CRecordText::CParts
{
public:
    CParts(const CRegionText& read, const CRegionLabel& region)
        : m_read(read), m_region(region), m_holdsAll(read.HoldsEveryPart(region))
    {
    }

    bool IsAsRead(const CRecordText& text, const CRecordText::CLine& line, int) const override
    {
        if (line.part != RP_EXTRA)
            return Holds(line.part);
        if (HoldsEveryExtra())
            return true;
        std::string_view key = text.GetKey(line);
        CGString now;
        bool held = m_region.GetExtraValue(key, now);
        std::string_view then;
        return held == m_read.FindExtra(key, then) && (!held || now.View() == then);
    }

    void WritePart(const CRecordText& text, const CRecordText::CLine& line, int, int index, bool last,
                   CMapScriptWriter& writer) const override
    {
        if (line.part == RP_RECT) {
            // Rectangle by rectangle, so that each line keeps its comment.
            int count = m_region.GetRectCount();
            for (int i = index; i < count && (i == index || last); ++i)
                writer.WriteKeyRect("RECT", m_region.GetRect(i));
        } else if (index != 0) {
            // Written in place of the part's first line.
        } else if (line.part == RP_EXTRA) {
            CGString value;
            if (m_region.GetExtraValue(text.GetKey(line), value))
                writer.WriteKeyLine(text.GetKey(line), value.View());
        } else if (line.part != RP_HEADER) {
            // The header part's lines are the header and "NAME": the header is written already.
            m_region.WritePart(line.part, writer);
        }
    }

    void WriteNewParts(const CRecordText& text, CMapScriptWriter& writer) const override
    {
        for (int part : {RP_CLASS, RP_FLAGS, RP_RECT, RP_POINT, RP_DEFNAME, RP_GROUP}) {
            if (!Holds(part) && !text.HasPart(part))
                m_region.WritePart(part, writer);
        }
        const CVarDefArray& keys = m_region.GetExtraKeys();
        if (keys.GetCount() == 0)
            return;
        // The keys that have a line, sorted once: a region of many keys must not walk its text
        // once for each.
        static thread_local std::vector<std::string_view> keyLines;
        keyLines.clear();
        for (int i = 0; i < text.GetLineCount(); ++i) {
            const CRecordText::CLine& line = text.GetLine(i);
            if (line.part == RP_EXTRA)
                keyLines.push_back(text.GetKey(line));
        }
        auto less = [](std::string_view a, std::string_view b) { return CompareNoCaseView(a, b) < 0; };
        std::sort(keyLines.begin(), keyLines.end(), less);
        for (int i = 0; i < keys.GetCount(); ++i) {
            if (!std::binary_search(keyLines.begin(), keyLines.end(), std::string_view(keys[i]->GetName()), less))
                writer.WriteKeyLine(keys[i]->GetName(), keys[i]->GetValStr());
        }
    }

    bool IsKeyed(int part) const override { return part == RP_EXTRA; }

private:
    // Whether the part holds what was read. A region that holds every part, as most do, is asked
    // once; another once per part: a record has several lines of a part (its rectangles).
    bool Holds(int part) const
    {
        if (m_holdsAll)
            return true;
        int8_t& known = m_holds[static_cast<size_t>(part)];
        if (known == 0)
            known = m_read.IsPartAsRead(m_region, part) ? 1 : -1;
        return known > 0;
    }

    // Whether the region holds exactly the extra keys it held when read, asked once: then every
    // extra key line holds what was read.
    bool HoldsEveryExtra() const
    {
        if (m_extrasKnown == 0)
            m_extrasKnown = m_read.HoldsEveryExtra(m_region) ? 1 : -1;
        return m_extrasKnown > 0;
    }

    const CRegionText& m_read;
    const CRegionLabel& m_region;
    bool m_holdsAll;
    mutable std::array<int8_t, RP_QTY> m_holds{}; // 0 not asked yet, 1 holds, -1 changed
    mutable int8_t m_extrasKnown = 0;             // likewise for the extra keys
};

void CRegionText::Snapshot(const CRegionLabel& region, const std::string_view* groupName)
{
    // One text for all parts, gathered where it can grow and then copied at its size: a script
    // holds regions by the ten thousand.
    static thread_local CGString gathered;
    gathered.Empty();
    m_partEnds[RP_KEPT] = 0;
    for (int part = RP_HEADER; part < RP_QTY; ++part) {
        if (part == RP_GROUP && groupName != nullptr)
            gathered.Append(groupName->data(), static_cast<int>(groupName->size()));
        else
            region.AppendPartValue(part, gathered);
        m_partEnds[static_cast<size_t>(part)] = static_cast<uint32_t>(gathered.GetLength());
    }
    const CVarDefArray& keys = region.GetExtraKeys();
    m_extraEnds.clear();
    m_extraEnds.reserve(static_cast<size_t>(keys.GetCount()) * 2);
    for (int i = 0; i < keys.GetCount(); ++i) {
        gathered += keys[i]->GetName();
        m_extraEnds.push_back(static_cast<uint32_t>(gathered.GetLength()));
        gathered += keys[i]->GetValStr();
        m_extraEnds.push_back(static_cast<uint32_t>(gathered.GetLength()));
    }
    m_read = gathered;
}

std::string_view CRegionText::GetReadPart(int part) const
{
    if (part <= RP_KEPT || part >= RP_QTY)
        return {};
    uint32_t start = m_partEnds[static_cast<size_t>(part - 1)];
    return m_read.View().substr(start, m_partEnds[static_cast<size_t>(part)] - start);
}

bool CRegionText::IsPartAsRead(const CRegionLabel& region, int part) const
{
    // One text for every comparison on the thread, which the part is appended to: a save asks
    // for every part of every region.
    static thread_local CGString now;
    now.Empty();
    region.AppendPartValue(part, now);
    return now.View() == GetReadPart(part);
}

bool CRegionText::HoldsEveryPart(const CRegionLabel& region) const
{
    // The parts gathered as Snapshot gathers them: the same text with the same ends is the same
    // parts, found with one comparison.
    static thread_local CGString now;
    now.Empty();
    for (int part = RP_HEADER; part < RP_QTY; ++part) {
        region.AppendPartValue(part, now);
        if (static_cast<uint32_t>(now.GetLength()) != m_partEnds[static_cast<size_t>(part)])
            return false;
    }
    return now.View() == m_read.View().substr(0, m_partEnds[RP_QTY - 1]);
}

bool CRegionText::Matches(const CRegionLabel& region) const
{
    return HoldsEveryPart(region) && HoldsEveryExtra(region);
}

bool CRegionText::HoldsEveryExtra(const CRegionLabel& region) const
{
    // The keys were taken in the order of the region's table, which is sorted by name and holds
    // a name once: the same keys are the same names one after the other.
    const CVarDefArray& keys = region.GetExtraKeys();
    if (static_cast<size_t>(keys.GetCount()) != GetReadExtraCount())
        return false;
    for (int i = 0; i < keys.GetCount(); ++i) {
        auto at = static_cast<size_t>(i);
        if (CompareNoCaseView(GetReadExtraName(at), keys[i]->GetName()) != 0 ||
            GetReadExtraValue(at) != std::string_view(keys[i]->GetValStr()))
            return false;
    }
    return true;
}

bool CRegionText::FindExtra(std::string_view key, std::string_view& value) const
{
    // Sorted by name as the region's table is.
    size_t low = 0;
    size_t high = GetReadExtraCount();
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        int order = CompareNoCaseView(GetReadExtraName(middle), key);
        if (order == 0) {
            value = GetReadExtraValue(middle);
            return true;
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return false;
}

std::string_view CRegionText::GetReadExtraName(size_t index) const
{
    uint32_t start = index == 0 ? m_partEnds[RP_QTY - 1] : m_extraEnds[2 * index - 1];
    return m_read.View().substr(start, m_extraEnds[2 * index] - start);
}

std::string_view CRegionText::GetReadExtraValue(size_t index) const
{
    return m_read.View().substr(m_extraEnds[2 * index], m_extraEnds[2 * index + 1] - m_extraEnds[2 * index]);
}

void CRegionText::Write(const CRegionLabel& region, CMapScriptWriter& writer) const
{
    CParts parts(*this, region);
    m_text.Write(writer, parts, [&region](CMapScriptWriter& w, std::string_view comment) {
        region.WriteHeader(w, comment);
    });
}
