// The text of a map script record as it was read: the comment lines before its header, its header
// line, and its lines in read order, each with the comment lines before it and the comment at its
// end, and tagged with the part of the record it sets. A save writes a line as read while the part
// it sets still holds what was read, so an untouched record comes back as it was with its comments
// in place; a changed part is written in place of its first line, its other lines go.
#pragma once

#include "foundation/cgstring.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <memory>
#include <utility>
#include <vector>

class CMapScriptWriter;
class CScript;

class CRecordText
{
public:
    // Lines of this part are always written as read (held sections, trigger parts, lines the
    // program could not take).
    static constexpr int PART_KEPT = 0;
    // The header line.
    static constexpr int PART_HEADER = 1;
    // Each line of this part is a record of its own (a teleporter of a teleporter section).
    static constexpr int PART_OWN = 2;

    struct CLine
    {
        uint32_t start; // comment lines before it, then the line, then its end comment
        uint32_t text;
        uint32_t comment;
        uint32_t end;
        int part;
        int number = -1; // its line in the file, from 1 (-1 when not known)
    };

    // What the record writing its text says about its parts.
    class CParts
    {
    public:
        virtual ~CParts() = default;
        // Whether the part of the line (an extra key: that key) still holds what was read.
        // `index` is the line's index in the text (-1 for the header).
        virtual bool IsAsRead(const CRecordText& text, const CLine& line, int index) const = 0;
        // Writes the part of the line as it is now in place of its lines: the line is the
        // `index`th of its part (of its key, for a keyed part), `last` when no line of the part
        // follows; `at` is the line's index in the text. A part of one value is written in place
        // of its first line, a list (the rectangles) element by element, the elements beyond the
        // lines read after the last.
        virtual void WritePart(const CRecordText& text, const CLine& line, int at, int index, bool last,
                               CMapScriptWriter& writer) const = 0;
        // Writes the parts that have no line in the text and no longer hold what was read (a key
        // set since), where the record's keys end.
        virtual void WriteNewParts(const CRecordText& text, CMapScriptWriter& writer) const = 0;
        // Whether the lines of the part are told apart by their keys (extra keys).
        virtual bool IsKeyed(int) const { return false; }
    };

    // Starts the text at the section header the script stands on: the comment lines gathered
    // before it, the header line and its comment. `serial` is the record's place in the script.
    CRecordText(CScript& script, int serial);
    // Starts the lines of a section whose header lies in an earlier part of the script (one read on
    // a thread of its own): no header, no comments before it. AppendPart joins them to the section.
    explicit CRecordText(int serial);
    ~CRecordText();
    CRecordText(const CRecordText&) = delete;
    CRecordText& operator=(const CRecordText&) = delete;

    // Adds the line the script answered last, with the comment lines gathered before it.
    void AddLine(CScript& script, int part);
    // Ends the record's reading: its text is complete. The texts and comments of the lines are
    // there only from then on (their counts and numbers all along).
    void EndReading();
    // Lines read after the record's keys end (at the key "ON"): kept as read, after every key.
    void MarkTriggerStart() { m_iTrigger = GetLineCount(); }
    // The same for a text complete already: the line of that index starts the trigger part.
    void MarkTriggerStartAt(int index) { m_iTrigger = index; }
    bool HasTriggerPart() const { return m_iTrigger >= 0; }
    // For a text read before its record was known: its place in the script, and the part a line
    // sets.
    void SetSerial(int serial) { m_iSerial = serial; }
    void SetLinePart(int index, int part) { const_cast<CLine&>(GetLine(index)).part = part; }
    // Appends the lines of a text started without a header (both texts complete): this text
    // keeps it and refers to its lines, so that a hundred thousand lines are not copied.
    void AppendPart(std::unique_ptr<CRecordText> part);

    int GetSerial() const { return m_iSerial; }
    // The file line of the header, from 1 (-1 when not known).
    int GetHeaderLineNumber() const { return m_iHeaderLine; }
    int GetLineCount() const { return static_cast<int>(BuildingLines().size() + m_partLines); }
    const CLine& GetLine(int index) const
    {
        auto at = static_cast<size_t>(index);
        return at < m_Lines.size() || m_parts.empty() ? BuildingLines()[at] : PartLine(at);
    }
    std::string_view GetText(const CLine& line) const { return Slice(line, line.text, line.comment); }
    std::string_view GetComment(const CLine& line) const { return Slice(line, line.comment, line.end); }
    std::string_view GetComments(const CLine& line) const { return Slice(line, line.start, line.text); }
    std::string_view GetHeader() const { return Slice(m_iHeader, m_iHeaderComment); }
    // The key of a key line: its first word (white space in front skipped).
    std::string_view GetKey(const CLine& line) const;
    bool HasPart(int part) const;
    // Where a line stands among the lines of its part (for a keyed part: of its key): the
    // `index`th, `last` when no line of the part follows.
    struct CPlace
    {
        int index = 0;
        bool last = true;
    };
    // The places of lines `from` to `to` - 1, found in one walk over the text (a record whose
    // hundred thousand lines changed must not walk it once for every line).
    std::vector<CPlace> GetPlacesInParts(const CParts& parts, int from, int to) const;

    // Writes the record: every line as read whose part holds what was read, the others as `parts`
    // writes them. `writeHeader` writes the header when its part changed (with its end comment).
    template <class HeaderWriter>
    void Write(CMapScriptWriter& writer, const CParts& parts, HeaderWriter&& writeHeader) const
    {
        WritePiece(writer, parts, writeHeader, 0, GetLineCount());
    }
    // Writes lines `from` to `to` - 1 as Write does, so that a long record can be written in
    // pieces one after another: the header goes with the piece from line 0, the parts that have
    // no line where they belong.
    template <class HeaderWriter>
    void WritePiece(CMapScriptWriter& writer, const CParts& parts, HeaderWriter&& writeHeader, int from,
                    int to) const
    {
        if (from == 0) {
            WriteHeadComments(writer);
            CLine header{m_iHeader, m_iHeader, m_iHeaderComment, m_iHeaderEnd, PART_HEADER, m_iHeaderLine};
            if (parts.IsAsRead(*this, header, -1))
                WriteAsRead(writer, header);
            else
                writeHeader(writer, GetComment(header));
        }
        WriteLines(writer, parts, from, to);
    }
    // Writes the record as it was read.
    void WriteAsRead(CMapScriptWriter& writer) const;

    // The lines without the blank ones: a save puts one blank line before each section itself.
    static CGString WithoutBlankLines(const CGString& lines);

    // A buffer grown with realloc, for what is trivially copied: a large one (the text of a
    // teleporter section of a hundred thousand lines) then grows by moving its pages, where a
    // standard container would copy them into new ones. It may instead hold room it does not own
    // (in a record store), which it copies into room of its own before it grows.
    template <class Item> class CGrown
    {
    public:
        CGrown() = default;
        CGrown(const CGrown&) = delete;
        CGrown& operator=(const CGrown&) = delete;
        ~CGrown()
        {
            if (m_owned)
                std::free(m_data);
        }

        size_t size() const { return m_size; }
        const Item* data() const { return m_data; }
        const Item* begin() const { return m_data; }
        const Item* end() const { return m_data + m_size; }
        const Item& operator[](size_t index) const { return m_data[index]; }
        Item& At(size_t index) { return m_data[index]; }

        void Append(const Item* items, size_t count)
        {
            if (m_size + count > m_capacity)
                Resize(std::max(m_size + count, m_capacity * 2));
            if (count > 0)
                std::memcpy(m_data + m_size, items, count * sizeof(Item));
            m_size += count;
        }
        void Reserve(size_t capacity)
        {
            if (capacity > m_capacity)
                Resize(capacity);
        }
        void Clear() { m_size = 0; }
        // Gives back the room beyond the items.
        void Fit()
        {
            if (m_owned && m_size < m_capacity && m_size > 0)
                Resize(m_size);
        }
        // Holds a copy of the other's items in room of just their size.
        void CopyFrom(const CGrown& other)
        {
            Clear();
            Reserve(other.m_size);
            Append(other.m_data, other.m_size);
        }
        // Holds a copy of the other's items in the room given, which it does not own.
        void CopyInto(const CGrown& other, Item* room)
        {
            if (m_owned)
                std::free(m_data);
            if (other.m_size > 0)
                std::memcpy(room, other.m_data, other.m_size * sizeof(Item));
            m_data = room;
            m_size = m_capacity = other.m_size;
            m_owned = false;
        }
        void Swap(CGrown& other)
        {
            std::swap(m_data, other.m_data);
            std::swap(m_size, other.m_size);
            std::swap(m_capacity, other.m_capacity);
            std::swap(m_owned, other.m_owned);
        }

    private:
        static_assert(std::is_trivially_copyable_v<Item>);
        void Resize(size_t capacity)
        {
            void* grown = m_owned ? std::realloc(m_data, capacity * sizeof(Item)) : std::malloc(capacity * sizeof(Item));
            if (grown == nullptr)
                throw std::bad_alloc();
            if (!m_owned && m_size > 0)
                std::memcpy(grown, m_data, m_size * sizeof(Item));
            m_data = static_cast<Item*>(grown);
            m_capacity = capacity;
            m_owned = true;
        }

        Item* m_data = nullptr;
        size_t m_size = 0;
        size_t m_capacity = 0;
        bool m_owned = true;
    };

private:
    // A text appended, whose lines follow those before it.
    struct CPart
    {
        std::unique_ptr<CRecordText> text;
        size_t first; // the index of its first line in this text
    };
    // Lines that lie one after another in one text (the record's own, or an appended part's), with
    // the text their pieces lie in: a walk over the runs finds no line by a search.
    struct CRun
    {
        const CLine* lines;
        size_t count;
        size_t first; // the index of its first line in this text
        const char* text;
        std::string_view Slice(uint32_t from, uint32_t to) const { return std::string_view(text + from, to - from); }
    };
    // Calls `visit(run, line, index)` for lines `from` to `to` - 1 in order.
    template <class Visit> void ForEachLine(size_t from, size_t to, Visit&& visit) const
    {
        const CGrown<CLine>& own = BuildingLines();
        size_t part = 0;
        CRun run{own.data(), own.size(), 0, m_text.data()};
        if (from >= run.count && !m_parts.empty()) {
            // The last part starting at or before `from`.
            part = static_cast<size_t>(std::upper_bound(m_parts.begin(), m_parts.end(), from,
                                                        [](size_t at, const CPart& p) { return at < p.first; }) -
                                       m_parts.begin()) - 1;
            run = RunOf(m_parts[part]);
            ++part;
        }
        for (size_t i = from; i < to;) {
            if (i >= run.first + run.count) {
                run = RunOf(m_parts[part++]);
                continue;
            }
            size_t end = std::min(to, run.first + run.count);
            for (; i < end; ++i)
                visit(run, run.lines[i - run.first], i);
        }
    }
    static CRun RunOf(const CPart& part)
    {
        const CGrown<CLine>& lines = part.text->m_Lines;
        return CRun{lines.data(), lines.size(), part.first, part.text->m_text.data()};
    }

    std::string_view Slice(uint32_t from, uint32_t to) const
    {
        return std::string_view(m_text.data() + from, to - from);
    }
    // A slice of the text the line's pieces lie in.
    std::string_view Slice(const CLine& line, uint32_t from, uint32_t to) const
    {
        const CPart* part = m_parts.empty() ? nullptr : PartOf(line);
        const char* text = part != nullptr ? part->text->m_text.data() : m_text.data();
        return std::string_view(text + from, to - from);
    }
    bool IsOwnLine(const CLine& line) const
    {
        const CGrown<CLine>& own = BuildingLines();
        return &line >= own.begin() && &line < own.end();
    }
    const CLine& PartLine(size_t index) const;
    // The appended text the line is one of, or null (a line of this text's own, or a line made
    // from its offsets, as the header).
    const CPart* PartOf(const CLine& line) const;
    void WriteHeadComments(CMapScriptWriter& writer) const;
    void WriteAsRead(CMapScriptWriter& writer, const CLine& line) const;
    void WriteLines(CMapScriptWriter& writer, const CParts& parts, int from, int to) const;
    // The text being added to: the record's own, or where it is gathered while it is read.
    // Gathers the text in the thread's room when no other record gathers there.
    void BeginGathering();
    CGrown<char>& Building();
    // The lines being added to, likewise.
    const CGrown<CLine>& BuildingLines() const;
    CGrown<CLine>& BuildingLines();
    uint32_t Length();
    void Append(const CGString& text);
    void AppendView(std::string_view text);
    void AppendComments(CScript& script);

    int m_iSerial;
    int m_iHeaderLine = -1;
    int m_iTrigger = -1;
    CGrown<char> m_text; // every piece, one after the other
    uint32_t m_iHeader = 0;
    uint32_t m_iHeaderComment = 0;
    uint32_t m_iHeaderEnd = 0;
    CGrown<CLine> m_Lines;
    std::vector<CPart> m_parts; // lines appended after m_Lines, in order
    size_t m_partLines = 0;
};
