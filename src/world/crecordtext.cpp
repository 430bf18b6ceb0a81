#include "world/crecordtext.h"

#include "foundation/textutil.h"
#include "script/cscript.h"
#include "world/cmapscriptwriter.h"
#include "world/crecordstore.h"

#include <cctype>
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

bool SameKey(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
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

void CRecordText::GetPlaceInPart(const CLine& line, bool keyed, int& index, bool& last) const
{
    index = 0;
    last = true;
    if (line.part == PART_OWN)
        return;
    std::string_view key = keyed ? GetKey(line) : std::string_view();
    bool after = false;
    ForEachLine(0, static_cast<size_t>(GetLineCount()), [&](const CRun& run, const CLine& other, size_t) {
        if (&other == &line) {
            after = true;
            return;
        }
        if (!last || other.part != line.part || (keyed && !SameKey(KeyOf(run.Slice(other.text, other.comment)), key)))
            return;
        if (after)
            last = false;
        else
            ++index;
    });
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
        int index;
        bool last;
        GetPlaceInPart(line, parts.IsKeyed(line.part), index, last);
        writer.AttachComment(comment);
        parts.WritePart(*this, line, i, index, last, writer);
        writer.FlushComment();
    });
    writeNewParts(to);
}
