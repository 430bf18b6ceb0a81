#include "world/cregiontext.h"

#include "foundation/textutil.h"
#include "world/cmapscriptwriter.h"
#include "world/cregionlabel.h"

// The region's parts against the text's record of them.
class CRegionText::CParts : public CRecordText::CParts
{
public:
    CParts(const CRegionText& read, const CRegionLabel& region) : m_read(read), m_region(region) {}

    bool IsAsRead(const CRecordText& text, const CRecordText::CLine& line) const override
    {
        if (line.part != RP_EXTRA)
            return m_region.GetPartValue(line.part) == m_read.m_parts[static_cast<size_t>(line.part)];
        CGString now;
        bool held = m_region.GetExtraValue(text.GetKey(line), now);
        const CGString* then = m_read.FindExtra(text.GetKey(line));
        return held == (then != nullptr) && (!held || now == *then);
    }

    void WritePart(const CRecordText& text, const CRecordText::CLine& line, int index, bool last,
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
            if (!text.HasPart(part) && m_region.GetPartValue(part) != m_read.m_parts[static_cast<size_t>(part)])
                m_region.WritePart(part, writer);
        }
        const CVarDefArray& keys = m_region.GetExtraKeys();
        for (int i = 0; i < keys.GetCount(); ++i) {
            if (!HasKeyLine(text, keys[i]->GetName()))
                writer.WriteKeyLine(keys[i]->GetName(), keys[i]->GetValStr());
        }
    }

    bool IsKeyed(int part) const override { return part == RP_EXTRA; }

private:
    static bool HasKeyLine(const CRecordText& text, const char* key)
    {
        for (int i = 0; i < text.GetLineCount(); ++i) {
            const CRecordText::CLine& line = text.GetLine(i);
            if (line.part == RP_EXTRA && CompareNoCase(CGString(text.GetKey(line)), key) == 0)
                return true;
        }
        return false;
    }

    const CRegionText& m_read;
    const CRegionLabel& m_region;
};

void CRegionText::Snapshot(const CRegionLabel& region)
{
    for (int part = RP_HEADER; part < RP_QTY; ++part)
        m_parts[static_cast<size_t>(part)] = region.GetPartValue(part);
    const CVarDefArray& keys = region.GetExtraKeys();
    m_extras.clear();
    for (int i = 0; i < keys.GetCount(); ++i)
        m_extras.emplace_back(keys[i]->GetName(), keys[i]->GetValStr());
}

bool CRegionText::Matches(const CRegionLabel& region) const
{
    for (int part = RP_HEADER; part < RP_QTY; ++part) {
        if (region.GetPartValue(part) != m_parts[static_cast<size_t>(part)])
            return false;
    }
    const CVarDefArray& keys = region.GetExtraKeys();
    if (keys.GetCount() != static_cast<int>(m_extras.size()))
        return false;
    for (int i = 0; i < keys.GetCount(); ++i) {
        const CGString* then = FindExtra(keys[i]->GetName());
        if (then == nullptr || *then != keys[i]->GetValStr())
            return false;
    }
    return true;
}

const CGString* CRegionText::FindExtra(std::string_view key) const
{
    CGString name(key);
    for (const auto& [extraKey, value] : m_extras) {
        if (CompareNoCase(extraKey, name) == 0)
            return &value;
    }
    return nullptr;
}

void CRegionText::Write(const CRegionLabel& region, CMapScriptWriter& writer) const
{
    CParts parts(*this, region);
    m_text.Write(writer, parts, [&region](CMapScriptWriter& w, std::string_view comment) {
        region.WriteHeader(w, comment);
    });
}
