#include "script/cscript.h"

#include "foundation/ceventlog.h"
#include "foundation/sysfile.h"
#include "foundation/textutil.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

char CScript::s_emptyText[1] = {'\0'};

namespace {

char* SkipAsciiSpace(char* text)
{
    while (CScript::IsSpace(static_cast<unsigned char>(*text)))
        ++text;
    return text;
}

// The length of the `length` bytes without their trailing white space.
size_t TextLength(const char* text, size_t length)
{
    while (length > 0 && CScript::IsSpace(static_cast<unsigned char>(text[length - 1])))
        --length;
    return length;
}

// The start of the first "//" in a line of `length` bytes, or null. The line ends in a NUL, so
// looking one byte past a "/" stays inside it.
char* FindComment(char* line, size_t length)
{
    char* scan = line;
    char* end = line + length;
    while (scan < end) {
        scan = static_cast<char*>(std::memchr(scan, '/', static_cast<size_t>(end - scan)));
        if (scan == nullptr)
            return nullptr;
        if (scan[1] == '/')
            return scan;
        ++scan;
    }
    return nullptr;
}

// Which bytes end the key of a key line: the default separators of SplitToken ("=", ",", space,
// tab) and the NUL.
struct KeyEndTable
{
    bool ends[256] = {};
    constexpr KeyEndTable()
    {
        for (unsigned char ch : {'=', ',', ' ', '\t', '\0'})
            ends[ch] = true;
    }
};
constexpr KeyEndTable k_keyEnds;

// SplitToken with its default separators, by table lookup since it runs for every line read. The
// text starts with no white space; the rest is answered with its leading white space skipped (its
// end is trimmed already in a key line).
char* SplitKeyLine(char* line)
{
    char* scan = line;
    while (!k_keyEnds.ends[static_cast<unsigned char>(*scan)])
        ++scan;
    if (*scan == '\0')
        return scan;
    bool wasWhite = *scan == ' ' || *scan == '\t';
    *scan++ = '\0';
    if (wasWhite) {
        // "KEY = value": white space around one other separator counts as one separator.
        scan = SkipAsciiSpace(scan);
        if (*scan != '\0' && k_keyEnds.ends[static_cast<unsigned char>(*scan)])
            ++scan;
    }
    return SkipAsciiSpace(scan);
}

// Copies the line at `text` up to and with its "\n", at most `room` bytes (all readable), and
// answers the count; `slash` and `nul` get the places of the first "/" and the first NUL among
// them (the count when there is none). One pass for what would be a search for each and a copy:
// most lines are short, and the reader meets millions of them.
size_t CopyLine(char* line, const char* text, size_t room, size_t& slash, size_t& nul)
{
    slash = nul = room;
    // The first "/" and NUL among the bytes `marks` points at, from `at` on.
    auto note = [&](unsigned marks, size_t at) {
        for (; marks != 0; marks &= marks - 1) {
            size_t place = at + static_cast<size_t>(std::countr_zero(marks));
            if (text[place] == '/')
                slash = std::min(slash, place);
            else
                nul = std::min(nul, place);
        }
    };
    size_t at = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i lineEnds = _mm_set1_epi8('\n');
    const __m128i slashes = _mm_set1_epi8('/');
    const __m128i nuls = _mm_setzero_si128();
    for (; at + 16 <= room; at += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + at), bytes);
        auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineEnds)));
        auto marks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, slashes), _mm_cmpeq_epi8(bytes, nuls))));
        if (ends != 0) {
            unsigned end = static_cast<unsigned>(std::countr_zero(ends));
            note(marks & ((1u << end) - 1), at);
            return at + end + 1;
        }
        note(marks, at);
    }
#endif
    for (; at < room; ++at) {
        char ch = text[at];
        line[at] = ch;
        if (ch == '\n')
            return at + 1;
        if (ch == '/' || ch == '\0')
            note(1, at);
    }
    return room;
}

// Copies at most `room` bytes of the text (null reads as empty) and ends the copy with a NUL;
// answers the byte after that NUL.
char* CopyCut(char* destination, const char* text, size_t room)
{
    size_t length = text ? std::min(std::strlen(text), room) : 0;
    if (length > 0)
        std::memcpy(destination, text, length);
    destination[length] = '\0';
    return destination + length + 1;
}

} // namespace

CScript::CScript(const char* key, const char* args) : m_line(std::make_unique<char[]>(SCRIPT_LINE_SIZE))
{
    char* line = m_line.get();
    char* argsStart = CopyCut(line, key, SCRIPT_LINE_SIZE / 2 - 1);
    CopyCut(argsStart, args, static_cast<size_t>(line + SCRIPT_LINE_SIZE - argsStart - 1));
    m_key = line;
    m_args = argsStart;
}

CScript::~CScript()
{
    m_line.reset();
    Close();
}

bool CScript::OpenFile()
{
    m_readOffset = 0;
    m_lineNumber = 0;
    m_lineKnown = m_atLineStart = true;
    if (!CFileText::OpenFile())
        return false;
    // Scanning lines from a memory map is several times cheaper than reading them through the
    // stream. Only regular files are mapped: opening a pipe a second time could wait for a writer.
    struct stat info;
    bool reading = (m_flags & OPENF_SYSTEM_MASK & (OPENF_WRITE | OPENF_READWRITE | OPENF_CREATE)) == 0;
    if (reading && SysStat(GetFilePath(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        if (CGFile::OpenFile() && GetMappedData() == nullptr)
            CGFile::CloseFile();
    }
    return true;
}

bool CScript::CloseFile()
{
    // The last line as read stays readable after the mapping goes.
    if (m_lineTextView.data() != m_lineText.GetPtr()) {
        m_lineText = m_lineTextView;
        m_lineTextView = m_lineText.View();
    }
    m_rawLine = nullptr;
    bool closed = CFileText::CloseFile();
    if (m_handle != -1)
        CGFile::CloseFile();
    m_readOffset = 0;
    return closed;
}

void CScript::ResetLine()
{
    if (m_line) {
        m_line[0] = '\0';
        m_key = m_args = m_line.get();
    } else {
        m_key = m_args = s_emptyText;
    }
}

bool CScript::Open(const char* path, uint32_t flags)
{
    m_headerPending = false;
    m_keepComments = false;
    m_comments.Empty();
    m_lineComment.Empty();
    m_lineText.Empty();
    m_lineTextView = {};
    ResetLine();

    CGString fullPath(path ? path : GetFilePath().GetPtr());
    const char* title = FileTitleOf(fullPath);
    if (*title == '\0')
        return false;
    // Only the file title is checked, so "c:\dir.x\talmormap" still gets the default extension.
    if (std::strchr(title, '.') == nullptr) {
        fullPath += ".scp";
        flags |= OPENF_SCRIPT;
    }
    if (!CFileText::Open(fullPath, flags)) {
        if ((flags & OPENF_QUIET) == 0)
            g_pLog->LogEvent(LOGL_MISSING, "'%s' not found...\n", fullPath.GetPtr());
        return false;
    }
    if (!m_line)
        m_line = std::make_unique<char[]>(SCRIPT_LINE_SIZE);
    ResetLine();
    return true;
}

bool CScript::ReadPartOf(const CScript& whole, int64_t start, int64_t end, int firstLine)
{
    if (whole.GetMappedData() == nullptr || start < 0 || end < start || end > whole.GetMappedSize())
        return false;
    m_whole = &whole;
    m_partEnd = end;
    m_readOffset = start;
    m_lineNumber = firstLine - 1;
    m_lineKnown = m_atLineStart = true;
    m_headerPending = false;
    m_keepComments = whole.m_keepComments;
    m_comments.Empty();
    m_lineComment.Empty();
    m_lineText.Empty();
    m_lineTextView = {};
    if (!m_line)
        m_line = std::make_unique<char[]>(SCRIPT_LINE_SIZE);
    ResetLine();
    return true;
}

bool CScript::Close()
{
    // The last line stays readable through GetKey and GetArgs (a loader may look at the "EOF" key
    // after closing); only a pending header goes, since a closed script reads nothing.
    m_headerPending = false;
    return CFileText::Close();
}

int64_t CScript::Seek(int64_t offset, int origin)
{
    m_headerPending = false;
    ResetLine();
    if (offset < 0)
        return -1;
    if (GetMappedData() != nullptr && origin == SEEK_CUR) {
        offset += m_readOffset;
        origin = SEEK_SET;
    }
    int64_t position = CFileText::Seek(offset, origin);
    if (position >= 0) {
        m_readOffset = position;
        m_lineNumber = 0;
        m_lineKnown = position == 0;
        m_atLineStart = true;
    }
    return position;
}

int64_t CScript::GetPosition() const
{
    return GetReadData() != nullptr ? m_readOffset : CFileText::GetPosition();
}

bool CScript::IsEOF() const
{
    if (GetReadData() != nullptr)
        return m_readOffset >= GetReadEnd();
    // A stream sees its end only when a read runs into it; a file of known length, as soon as the
    // last line is read, as the mapped reading does.
    if (CFileText::IsEOF())
        return true;
    int64_t length = GetLength();
    return length >= 0 && GetPosition() >= length;
}

bool CScript::ReadRawLine(size_t& length, size_t& slash)
{
    char* line = m_line.get();
    const uint8_t* data = GetReadData();
    m_rawLine = nullptr;
    if (data == nullptr && m_whole != nullptr)
        return false; // the file shrank under the map: the loader reads it again as a whole
    if (data == nullptr) {
        if (!ReadString(line, SCRIPT_LINE_SIZE))
            return false;
        length = std::strlen(line);
        const void* at = std::memchr(line, '/', length);
        slash = at ? static_cast<size_t>(static_cast<const char*>(at) - line) : length;
        CountLine(length > 0 && line[length - 1] == '\n');
        return true;
    }

    int64_t size = GetReadEnd();
    if (m_readOffset >= size)
        return false;
    const char* start = reinterpret_cast<const char*>(data) + m_readOffset;
    m_rawLine = start;
    size_t available = static_cast<size_t>(size - m_readOffset);
    size_t room = std::min(available, static_cast<size_t>(SCRIPT_LINE_SIZE - 1));
    size_t nul;
    size_t taken = CopyLine(line, start, room, slash, nul);
    // The line end is looked at in the mapped bytes: reading it back from the copy just stored
    // would wait for that store.
    bool ended = start[taken - 1] == '\n';
    line[taken] = '\0';
    CountLine(ended);
    m_readOffset += static_cast<int64_t>(taken);
    // A part that ends between CR and LF takes the LF along, as the stream does.
    if (!ended && start[taken - 1] == '\r' && m_readOffset < size && data[m_readOffset] == '\n') {
        ++m_readOffset;
        m_atLineStart = true;
    }
    // A NUL ends the line as it does for the stream.
    length = nul < taken ? nul : taken;
    slash = std::min(slash, length);
    return true;
}

bool CScript::ReadLine()
{
    char* line = m_line.get();
    if (line == nullptr) {
        m_key = m_args = s_emptyText;
        return false;
    }
    m_key = m_args = line;
    for (;;) {
        size_t length;
        size_t slash;
        if (!ReadRawLine(length, slash)) {
            line[0] = '\0';
            return false;
        }
        // "//" starts a comment even inside quotes.
        char* comment = slash < length ? FindComment(line + slash, length - slash) : nullptr;
        size_t textLength = TextLength(line, comment ? static_cast<size_t>(comment - line) : length);
        if (m_keepComments && comment != nullptr) {
            size_t lineLength = TextLength(line, length);
            if (textLength == 0) {
                // A comment line, as read.
                KeepSkippedLine(line, lineLength);
            } else {
                // The comment with the white space between it and the text.
                m_lineComment.Empty();
                m_lineComment.Append(line + textLength, static_cast<int>(lineLength - textLength));
            }
        } else if (textLength > 0) {
            m_lineComment.Empty();
        }
        line[textLength] = '\0';
        if (textLength == 0) {
            // A blank line is kept as an empty one; the loader decides what it separates.
            if (m_keepComments && comment == nullptr)
                m_comments += "\n";
            continue;
        }
        if (m_keepComments) {
            // The mapped bytes are the line as read; only a line from the stream is copied.
            if (m_rawLine != nullptr) {
                m_lineTextView = std::string_view(m_rawLine, textLength);
            } else {
                m_lineText.Empty();
                m_lineText.Append(line, static_cast<int>(textLength));
                m_lineTextView = m_lineText.View();
            }
        }
        return true;
    }
}

void CScript::KeepSkippedLine(const char* line, size_t length)
{
    m_comments.Append(line, static_cast<int>(length));
    m_comments += "\n";
}

void CScript::TakeComments(CGString& out)
{
    if (m_comments.IsEmpty()) {
        out.Empty();
        return;
    }
    out = m_comments;
    m_comments.Empty();
}

void CScript::TakeCommentsToLastBlank(CGString& out)
{
    std::string_view kept = m_comments.View();
    size_t cut = kept.rfind("\n\n");
    if (cut != std::string_view::npos)
        cut += 2;
    else if (!kept.empty() && kept.front() == '\n')
        cut = 1;
    else
        cut = 0;
    out = CGString(kept.substr(0, cut));
    m_comments = CGString(kept.substr(cut));
}

void CScript::ReadRest(CGString& out)
{
    char* line = m_line.get();
    size_t length;
    size_t slash;
    while (line != nullptr && ReadRawLine(length, slash)) {
        bool ended = length > 0 && line[length - 1] == '\n';
        if (ended)
            --length;
        if (ended && length > 0 && line[length - 1] == '\r')
            --length;
        out.Append(line, static_cast<int>(length));
        if (ended)
            out += "\n";
    }
    ResetLine();
}

bool CScript::ReadKeyLine()
{
    if (!ReadLine())
        return false;
    if (m_line[0] == '[') {
        m_headerPending = true;
        return false;
    }
    return true;
}

bool CScript::ReadKeyParse()
{
    if (!ReadKeyLine()) {
        m_key = m_args = s_emptyText;
        return false;
    }
    SplitKey(m_line.get(), m_key, m_args);
    return true;
}

void CScript::SplitKey(char* line, char*& key, char*& args)
{
    key = SkipAsciiSpace(line);
    args = SplitKeyLine(key);
}

bool CScript::SeekNextSection()
{
    char* line = m_line.get();
    if (line == nullptr) {
        m_key = m_args = s_emptyText;
        return false;
    }
    m_key = m_args = line;
    bool takePending = m_headerPending && line[0] == '[';
    m_headerPending = false;
    if (!takePending) {
        for (;;) {
            if (!ReadLine())
                return false;
            if (line[0] == '[')
                break;
            if (m_keepComments) {
                m_comments.Append(m_lineTextView.data(), static_cast<int>(m_lineTextView.size()));
                KeepSkippedLine(m_lineComment, static_cast<size_t>(m_lineComment.GetLength()));
            }
        }
    }

    return SplitHeader(line + 1, m_key, m_args);
}

bool CScript::SplitHeader(char* text, char*& name, char*& args)
{
    char* end = std::strchr(text, ']');
    if (end != nullptr)
        *end = '\0';
    else
        end = text + std::strlen(text);
    if (CompareNoCase(text, "EOF") == 0) {
        name = text;
        args = end;
        return false;
    }
    // As SplitToken splits it: the header may hold white space at both ends.
    name = SkipAsciiSpace(text);
    args = SplitKeyLine(name);
    if (args < end)
        args[TextLength(args, static_cast<size_t>(end - args))] = '\0';
    return true;
}
