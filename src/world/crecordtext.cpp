#include "world/crecordtext.h"

#include "foundation/textutil.h"
#include "script/cscript.h"
#include "world/cmapscriptwriter.h"

#include <cctype>

namespace {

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

} // namespace

CRecordText::CRecordText(CScript& script, int serial) : m_iSerial(serial), m_iHeaderLine(script.GetLineNumber())
{
    // Most records have a few lines: room for them at once spares the growing steps.
    m_Lines.reserve(8);
    AppendComments(script);
    m_iHeader = static_cast<uint32_t>(m_sText.GetLength());
    Append(script.GetLineText());
    m_iHeaderComment = static_cast<uint32_t>(m_sText.GetLength());
    Append(script.GetLineComment());
    m_iHeaderEnd = static_cast<uint32_t>(m_sText.GetLength());
}

void CRecordText::Append(const CGString& text)
{
    m_sText += text;
}

void CRecordText::AppendComments(CScript& script)
{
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
    line.start = static_cast<uint32_t>(m_sText.GetLength());
    AppendComments(script);
    line.text = static_cast<uint32_t>(m_sText.GetLength());
    Append(script.GetLineText());
    line.comment = static_cast<uint32_t>(m_sText.GetLength());
    Append(script.GetLineComment());
    line.end = static_cast<uint32_t>(m_sText.GetLength());
    line.part = part;
    line.number = script.GetLineNumber();
    m_Lines.push_back(line);
}

std::string_view CRecordText::GetKey(const CLine& line) const
{
    std::string_view text = GetText(line);
    size_t start = 0;
    while (start < text.size() && CScript::IsSpace(static_cast<unsigned char>(text[start])))
        ++start;
    size_t end = text.find_first_of("=, \t", start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

bool CRecordText::HasPart(int part) const
{
    for (const CLine& line : m_Lines) {
        if (line.part == part)
            return true;
    }
    return false;
}

void CRecordText::GetPlaceInPart(const CLine& line, bool keyed, int& index, bool& last) const
{
    index = 0;
    last = true;
    if (line.part == PART_OWN)
        return;
    bool after = false;
    for (const CLine& other : m_Lines) {
        if (&other == &line) {
            after = true;
            continue;
        }
        if (other.part != line.part || (keyed && !SameKey(GetKey(other), GetKey(line))))
            continue;
        if (after) {
            last = false;
            return;
        }
        ++index;
    }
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
    for (const CLine& line : m_Lines) {
        writer.WriteComments(GetComments(line));
        WriteAsRead(writer, line);
    }
}

void CRecordText::WriteLines(CMapScriptWriter& writer, const CParts& parts) const
{
    int trigger = m_iTrigger >= 0 ? m_iTrigger : GetLineCount();
    for (int i = 0; i <= GetLineCount(); ++i) {
        if (i == trigger)
            parts.WriteNewParts(*this, writer);
        if (i == GetLineCount())
            break;
        const CLine& line = m_Lines[static_cast<size_t>(i)];
        writer.WriteComments(GetComments(line));
        if (line.part == PART_KEPT || i >= trigger || parts.IsAsRead(*this, line)) {
            WriteAsRead(writer, line);
            continue;
        }
        // The line's comment stays, on the line written in its place or on its own.
        int index;
        bool last;
        GetPlaceInPart(line, parts.IsKeyed(line.part), index, last);
        writer.AttachComment(GetComment(line));
        parts.WritePart(*this, line, index, last, writer);
        writer.FlushComment();
    }
}
