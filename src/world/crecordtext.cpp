#include "world/crecordtext.h"

#include "foundation/textutil.h"
#include "script/cscript.h"
#include "world/cmapscriptwriter.h"
#include "world/crecordstore.h"

#include <cctype>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// The first word of a key line's text (white space in front skipped).
std::string_view KeyOf(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && CScript::IsSpace(static_cast<unsigned char>(text[start])))
        ++start;
    // A plain scan: find_first_of looks up each character in the set with a call of its own.
    size_t end = start;
    while (end < text.size() && text[end] != '=' && text[end] != ',' && text[end] != ' ' && text[end] != '\t')
        ++end;
    return text.substr(start, end - start);
}

// The text of the record being read grows here, and is copied at its size when the record ends:
// a script holds records by the ten thousand, and a text grown in place would be reallocated
// several times and keep up to half its room unused. A record begun while another one is being
// read grows in its own text.
struct CGathering
{
    const CRecordText* owner = nullptr;
    CRecordText::CGrown<char> text;
    CRecordText::CGrown<CRecordText::CLine> lines;
};
thread_local CGathering s_gathering;

// A gathered text this long is handed over rather than copied.
constexpr size_t HAND_OVER_LENGTH = 4096;

} // namespace

CRecordText::CRecordText(CScript& script, int serial) : m_iSerial(serial), m_iHeaderLine(script.GetLineNumber())
{
    BeginGathering();
    AppendComments(script);
    m_iHeader = Length();
    AppendView(script.GetLineText());
    m_iHeaderComment = Length();
    Append(script.GetLineComment());
    m_iHeaderEnd = Length();
}

CRecordText::CRecordText(int serial) : m_iSerial(serial)
{
    BeginGathering();
}

void CRecordText::BeginGathering()
{
    if (s_gathering.owner == nullptr) {
        s_gathering.owner = this;
        s_gathering.text.Clear();
        s_gathering.lines.Clear();
    } else {
        // Most records have a few lines: room for them at once spares the growing steps.
        m_Lines.Reserve(8);
    }
}

CRecordText::~CRecordText()
{
    if (s_gathering.owner == this)
        s_gathering.owner = nullptr;
}

void CRecordText::EndReading()
{
    if (s_gathering.owner != this)
        return;
    s_gathering.owner = nullptr;
    if (CRecordStore* store = CRecordStore::GetCurrent()) {
        m_text.CopyInto(s_gathering.text, static_cast<char*>(store->Allocate(s_gathering.text.size(), 1)));
        m_Lines.CopyInto(s_gathering.lines, static_cast<CLine*>(store->Allocate(
                                                s_gathering.lines.size() * sizeof(CLine), alignof(CLine))));
        return;
    }
    if (s_gathering.text.size() >= HAND_OVER_LENGTH) {
        m_text.Swap(s_gathering.text);
        m_text.Fit();
    } else {
        m_text.CopyFrom(s_gathering.text);
    }
    m_Lines.CopyFrom(s_gathering.lines);
}

void CRecordText::AppendPart(std::unique_ptr<CRecordText> part)
{
    // The parts appended to the part follow it as parts of this text: each part's lines are then
    // its own.
    std::vector<CPart> further = std::move(part->m_parts);
    part->m_parts.clear();
    part->m_partLines = 0;
    size_t count = part->m_Lines.size();
    if (count > 0) {
        m_parts.push_back({std::move(part), m_Lines.size() + m_partLines});
        m_partLines += count;
    }
    for (CPart& next : further)
        AppendPart(std::move(next.text));
}

const CRecordText::CLine& CRecordText::PartLine(size_t index) const
{
    auto part = std::upper_bound(m_parts.begin(), m_parts.end(), index,
                                 [](size_t at, const CPart& p) { return at < p.first; });
    --part;
    return part->text->GetLine(static_cast<int>(index - part->first));
}

const CRecordText::CPart* CRecordText::PartOf(const CLine& line) const
{
    // Appended texts are complete: their lines are their own.
    for (const CPart& part : m_parts) {
        if (&line >= part.text->m_Lines.begin() && &line < part.text->m_Lines.end())
            return &part;
    }
    return nullptr;
}

CRecordText::CGrown<char>& CRecordText::Building()
{
    return s_gathering.owner == this ? s_gathering.text : m_text;
}

const CRecordText::CGrown<CRecordText::CLine>& CRecordText::BuildingLines() const
{
    return s_gathering.owner == this ? s_gathering.lines : m_Lines;
}

CRecordText::CGrown<CRecordText::CLine>& CRecordText::BuildingLines()
{
    return s_gathering.owner == this ? s_gathering.lines : m_Lines;
}

uint32_t CRecordText::Length()
{
    return static_cast<uint32_t>(Building().size());
}

void CRecordText::Append(const CGString& text)
{
    AppendView(text.View());
}

void CRecordText::AppendView(std::string_view text)
{
    Building().Append(text.data(), text.size());
}

void CRecordText::AppendComments(CScript& script)
{
    if (!script.HasComments())
        return;
    CGString comments;
    script.TakeComments(comments);
    if (!comments.IsEmpty())
        Append(WithoutBlankLines(comments));
}

CGString CRecordText::WithoutBlankLines(const CGString& lines)
{
    std::string kept;
    std::string_view text = lines.View();
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        if (line != "\n")
            kept += line;
        text.remove_prefix(line.size());
    }
    return CGString(std::move(kept));
}

void CRecordText::AddLine(CScript& script, int part)
{
    CLine line;
    line.start = Length();
    AppendComments(script);
    line.text = Length();
    AppendView(script.GetLineText());
    line.comment = Length();
    Append(script.GetLineComment());
    line.end = Length();
    line.part = part;
    line.number = script.GetLineNumber();
    BuildingLines().Append(&line, 1);
}

std::string_view CRecordText::GetKey(const CLine& line) const
{
    return KeyOf(GetText(line));
}

bool CRecordText::HasPart(int part) const
{
    bool has = false;
    ForEachLine(0, static_cast<size_t>(GetLineCount()),
                [&](const CRun&, const CLine& line, size_t) { has = has || line.part == part; });
    return has;
}

std::vector<CRecordText::CPlace> CRecordText::GetPlacesInParts(const CParts& parts, int from, int to) const
{
    // Each line of a part that can change counts in its group (its part, and for a keyed part its
    // key in lower case); a group remembers how many lines it has had and its last one.
    struct CGroup
    {
        int count = 0;
        size_t lastLine = 0;
    };
    std::unordered_map<std::string, CGroup> groups;
    std::vector<CGroup*> groupOf(static_cast<size_t>(std::max(to - from, 0)), nullptr);
    std::vector<CPlace> places(groupOf.size());
    std::string name;
    ForEachLine(0, static_cast<size_t>(GetLineCount()), [&](const CRun& run, const CLine& line, size_t at) {
        if (line.part == PART_KEPT || line.part == PART_OWN)
            return;
        name.assign(reinterpret_cast<const char*>(&line.part), sizeof line.part);
        if (parts.IsKeyed(line.part)) {
            for (char ch : KeyOf(run.Slice(line.text, line.comment)))
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        CGroup& group = groups[name];
        if (at >= static_cast<size_t>(from) && at < static_cast<size_t>(to)) {
            places[at - static_cast<size_t>(from)].index = group.count;
            groupOf[at - static_cast<size_t>(from)] = &group;
        }
        ++group.count;
        group.lastLine = at;
    });
    for (size_t i = 0; i < places.size(); ++i)
        places[i].last = groupOf[i] == nullptr || groupOf[i]->lastLine == static_cast<size_t>(from) + i;
    return places;
}

void CRecordText::WriteHeadComments(CMapScriptWriter& writer) const
{
    writer.WriteRaw("\n");
    writer.WriteComments(Slice(0, m_iHeader));
}

void CRecordText::WriteAsRead(CMapScriptWriter& writer, const CLine& line) const
{
    writer.WriteLineAsRead(GetText(line), GetComment(line));
}

void CRecordText::WriteAsRead(CMapScriptWriter& writer) const
{
    WriteHeadComments(writer);
    writer.WriteLineAsRead(GetHeader(), Slice(m_iHeaderComment, m_iHeaderEnd));
    ForEachLine(0, static_cast<size_t>(GetLineCount()), [&](const CRun& run, const CLine& line, size_t) {
        writer.WriteComments(run.Slice(line.start, line.text));
        writer.WriteLineAsRead(run.Slice(line.text, line.comment), run.Slice(line.comment, line.end));
    });
}

void CRecordText::WriteLines(CMapScriptWriter& writer, const CParts& parts, int from, int to) const
{
    int count = GetLineCount();
    int trigger = m_iTrigger >= 0 ? m_iTrigger : count;
    std::vector<CPlace> places; // found when the first line is written as it is now
    // New parts at the end of a piece go with the piece that begins there, if any.
    auto writeNewParts = [&](int at) {
        if (at == trigger && (at < to || to == count))
            parts.WriteNewParts(*this, writer);
    };
    ForEachLine(static_cast<size_t>(from), static_cast<size_t>(to), [&](const CRun& run, const CLine& line, size_t at) {
        int i = static_cast<int>(at);
        writeNewParts(i);
        writer.WriteComments(run.Slice(line.start, line.text));
        std::string_view comment = run.Slice(line.comment, line.end);
        if (line.part == PART_KEPT || i >= trigger || parts.IsAsRead(*this, line, i)) {
            writer.WriteLineAsRead(run.Slice(line.text, line.comment), comment);
            return;
        }
        // The line's comment stays, on the line written in its place or on its own.
        CPlace place;
        if (line.part != PART_OWN) {
            if (places.empty())
                places = GetPlacesInParts(parts, from, to);
            place = places[static_cast<size_t>(i - from)];
        }
        writer.AttachComment(comment);
        parts.WritePart(*this, line, i, place.index, place.last, writer);
        writer.FlushComment();
    });
    writeNewParts(to);
}
