// A stretch of the world script read on a thread of its own while other threads read the others:
// the objects its sections make and what the load must do with each, where each section header
// ended and the lines logged while it was read, so that the loading thread can take the parts in
// file order afterwards and give exactly what reading the whole file in order gives. A part starts
// at a section header at the start of a line and ends where the next part starts.
#pragma once

#include "foundation/cgoblist.h"
#include "world/cdroppedobject.h"

#include <cstdint>
#include <string>
#include <vector>

class CItem;

class CWorldScriptPart
{
public:
    // How reading the part ended.
    enum Stop : uint8_t
    {
        NEXT_PART,      // at its end, where the next part starts
        END_HEADER,     // at an "[EOF]" header: the script ends here
        END_OF_FILE,    // at the end of the file, without "[EOF]"
        NEEDS_IN_ORDER, // a value only the reading in order may work out (an expression)
    };
    struct ContainedItem
    {
        const CItem* item;
        int line; // counted from the part's start, from 1
    };
    struct LoggedLine
    {
        uint32_t section; // index of the section read when it was logged
        int level;
        std::string text;
    };

    // The part holds the bytes [begin, end) of the file.
    CWorldScriptPart(int64_t begin, int64_t end);
    ~CWorldScriptPart();
    CWorldScriptPart(const CWorldScriptPart&) = delete;
    CWorldScriptPart& operator=(const CWorldScriptPart&) = delete;

    // The part the calling thread reads, or null on a thread reading a whole script in order.
    static CWorldScriptPart* Current();
    // Makes the part the calling thread's (null: none).
    static void SetCurrent(CWorldScriptPart* part);

    int64_t GetBegin() const { return m_begin; }
    int64_t GetEnd() const { return m_end; }

    // A section header read that ended at `position`.
    void AddSection(int64_t position) { m_sectionEnds.push_back(uint32_t(position - m_begin)); }
    size_t GetSectionCount() const { return m_sectionEnds.size(); }
    int64_t GetSectionEnd(size_t index) const { return m_begin + m_sectionEnds[index]; }
    // The lines of the part (its line ends), once read.
    void SetLineCount(int64_t lines) { m_lineCount = lines; }
    int64_t GetLineCount() const { return m_lineCount; }

    void Log(int level, const char* text);
    const std::vector<LoggedLine>& GetLogged() const { return m_logged; }
    // Frees the sections' ends and the lines logged, once told.
    void ReleaseSections();

    // The list the contained items of the part belong to while the load lasts.
    CGObList& ContainedList() { return m_containedList; }

    void SetStop(Stop stop) { m_stop = stop; }
    Stop GetStop() const { return m_stop; }

    // What the load does with the objects read, in file order.
    std::vector<CGObListRec*> m_placed; // into their sectors
    std::vector<ContainedItem> m_contained;
    std::vector<CDroppedObject> m_dropped; // lines counted from the part's start

private:
    int64_t m_begin;
    int64_t m_end;
    Stop m_stop = NEXT_PART;
    std::vector<uint32_t> m_sectionEnds; // from m_begin
    std::vector<LoggedLine> m_logged;
    CGObList m_containedList;
    int64_t m_lineCount = 0;
};
