#include "world/cmapscriptpiece.h"

#include "foundation/atomicwait.h"
#include "foundation/textutil.h"
#include "script/cscript.h"
#include "world/ckeywordtable.h"
#include "world/cmapscriptwriter.h"
#include "world/crecordpool.h"
#include "world/cregionbase.h"
#include "world/cregionlabel.h"
#include "world/plaintext.h"
#include "world/regiondefs.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

namespace {

const char* const s_MapSections[CMapScriptPiece::SC_QTY] = {"AREA", "LOCATION", "MOONGATES", "ROOM",
                                                           "TELEPORTERS"};

// The empty arguments of a whole line.
char s_noArgs[1] = {'\0'};

// A script is read in pieces from this size on; a piece reads at least a quarter of a megabyte,
// less would not pay for its thread.
int s_maxPieces = 8;
int64_t s_minPieceBytes = int64_t(256) << 10;
int64_t s_headerWindow = int64_t(64) << 10;
bool s_regionsApart = true;
// How much longer each piece of a script is than the one before.
constexpr double PIECE_GROWTH = 1.25;

// The line that ends at `end` (the byte after its "\n") and starts at `start`: one the reader
// answers as a key line in one read (shorter than its line buffer) with nothing gathered and no
// comment kept, a header pending or a NUL cutting it.
bool IsPlainKeyLine(const char* start, const char* end)
{
    size_t length = size_t(end - start);
    if (length == 0 || length >= size_t(CScript::SCRIPT_LINE_SIZE - 1) || *start == '[')
        return false;
    bool text = false;
    for (const char* scan = start; scan < end - 1; ++scan) {
        if (*scan == '/' || *scan == '\0')
            return false;
        text = text || !CScript::IsSpace(static_cast<unsigned char>(*scan));
    }
    return text;
}

// Whether the first line from `at` that holds more than white space and a comment is a header
// (each line read in one piece).
bool HeaderFollows(const char* at, const char* end)
{
    while (at < end) {
        const char* next = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        next = next != nullptr ? next + 1 : end;
        if (next - at >= CScript::SCRIPT_LINE_SIZE - 1)
            return false;
        const char* scan = at;
        while (scan < next && *scan != '\0' && CScript::IsSpace(static_cast<unsigned char>(*scan)))
            ++scan;
        if (scan == at && *scan == '[')
            return true;
        bool blank = scan == next || *scan == '\0' || (scan + 1 < next && scan[0] == '/' && scan[1] == '/');
        if (!blank)
            return false;
        at = next;
    }
    return false;
}

// Where a piece starts that is to start near `target`: the first line start after a plain key
// line and before a header within the header window, else the first after a plain key line; the
// end of the file when there is none. Never before an earlier target's cut.
int64_t FindCut(const char* data, int64_t size, int64_t target)
{
    const char* end = data + size;
    const char* at = static_cast<const char*>(std::memchr(data + target - 1, '\n', size_t(size - target + 1)));
    const char* firstPlain = nullptr;
    for (; at != nullptr && at + 1 < end;) {
        const char* start = at + 1; // the line start after the "\n" at `at`
        if (start - data - target > s_headerWindow && firstPlain != nullptr)
            break;
        const char* lineStart = at;
        while (lineStart > data && lineStart[-1] != '\n' && at - lineStart < CScript::SCRIPT_LINE_SIZE)
            --lineStart;
        if ((lineStart == data || lineStart[-1] == '\n') && IsPlainKeyLine(lineStart, start)) {
            if (HeaderFollows(start, end))
                return start - data;
            if (firstPlain == nullptr)
                firstPlain = start;
        }
        at = static_cast<const char*>(std::memchr(start, '\n', size_t(end - start)));
    }
    return firstPlain != nullptr ? firstPlain - data : size;
}

} // namespace

void CMapScriptPiece::SetCutting(int pieces, int64_t minBytes, int64_t headerWindow)
{
    s_maxPieces = std::max(pieces, 1);
    s_minPieceBytes = std::max<int64_t>(minBytes, 1);
    s_headerWindow = std::max<int64_t>(headerWindow, 0);
}

void CMapScriptPiece::SetRegionsMadeApart(bool apart)
{
    s_regionsApart = apart;
}

CRegionLabel* CMapScriptPiece::MakeRegion(const CSection& section, int serial)
{
    auto* region = new CRegionLabel(section.kind == SC_ROOM ? REGTYPE_ROOM : REGTYPE_AREA, section.args);
    region->TakeSectionText(section.regionText, serial);
    return region;
}

void CMapScriptPiece::ReadScript(CScript& script, const std::function<void(CMapScriptPiece&)>& take)
{
    const char* data = reinterpret_cast<const char*>(script.GetMappedData());
    int64_t size = script.GetMappedSize();
    int64_t count = 1;
    if (data != nullptr) {
        int64_t threads = std::max<int64_t>(std::thread::hardware_concurrency(), 1);
        count = std::clamp<int64_t>(size / s_minPieceBytes, 1, std::min<int64_t>(s_maxPieces, threads));
    }
    if (count > 1) {
        std::vector<int64_t> cuts(size_t(count) + 1, size);
        cuts[0] = 0;
        // All pieces are read at once, and this thread takes them in order once it has read the
        // first: each piece is a quarter longer than the one before, so that the records are
        // begun soon and each piece is read by the time the pieces before it are taken.
        double weights = 0;
        for (int64_t k = 0; k < count; ++k)
            weights += std::pow(PIECE_GROWTH, double(k));
        double before = 0;
        for (size_t k = 1; k < size_t(count); ++k) {
            before += std::pow(PIECE_GROWTH, double(k - 1));
            cuts[k] = std::max(cuts[k - 1], FindCut(data, size, std::max<int64_t>(1, int64_t(double(size) * before / weights))));
        }
        const auto n = static_cast<size_t>(count);
        std::vector<CMapScriptPiece> pieces(n);
        std::vector<std::exception_ptr> errors(n);
        std::vector<std::atomic<int>> read(n);
        // Every piece knows the number of its first line: the lines of each piece are counted
        // by the first thread to need them, while the other threads count theirs, and a thread
        // that needs a count begun elsewhere waits for it.
        enum : int
        {
            NOT_COUNTED,
            COUNTING,
            COUNTED
        };
        std::vector<std::atomic<int>> counting(n);
        std::vector<int> lineCounts(n, 0);
        auto countLines = [&](size_t k) {
            int state = NOT_COUNTED;
            if (counting[k].compare_exchange_strong(state, COUNTING, std::memory_order_acq_rel)) {
                lineCounts[k] = int(std::count(data + cuts[k], data + cuts[k + 1], '\n'));
                counting[k].store(COUNTED, std::memory_order_release);
                counting[k].notify_all();
            } else {
                WaitWhileEqual(counting[k], int(COUNTING));
            }
            return lineCounts[k];
        };
        auto readPiece = [&](size_t k) {
            int lines = countLines(k);
            int firstLine = 1;
            for (size_t i = 0; i < k; ++i)
                firstLine += countLines(i);
            try {
                // A part of a file that shrank under its map reads as far as the map still goes.
                CScript part;
                if (part.ReadPartOf(script, cuts[k], cuts[k + 1], firstLine))
                    pieces[k].Read(part, k == 0, cuts[k + 1] - cuts[k], lines + 1);
            } catch (...) {
                errors[k] = std::current_exception();
            }
            read[k].store(1, std::memory_order_release);
            read[k].notify_all();
        };
        // A piece is read by the first thread to claim it: the helpers take them in order, and
        // this thread takes one it needs next that no helper has begun (on a busy machine, or
        // with no thread to be had, it reads them all itself).
        std::vector<std::atomic<bool>> claimed(n);
        auto readIfUnclaimed = [&](size_t k) {
            if (!claimed[k].exchange(true, std::memory_order_acq_rel))
                readPiece(k);
        };
        // Once this thread has taken a piece, a helper with nothing left to read gives back what
        // only the taking needed, while this thread takes the next.
        enum : int
        {
            NOT_TAKEN,
            TAKEN,
            NEVER_TAKEN
        };
        std::vector<std::atomic<int>> taken(n);
        std::vector<std::atomic<bool>> released(n);
        auto releaseTaken = [&] {
            for (size_t k = 0; k < n; ++k) {
                if (released[k].exchange(true, std::memory_order_acq_rel))
                    continue;
                WaitWhileEqual(taken[k], int(NOT_TAKEN));
                if (taken[k].load(std::memory_order_acquire) == TAKEN)
                    pieces[k].ReleaseTaking();
            }
        };
        // The regions made with the pieces come from an arena for each thread, this one's too;
        // once no thread makes any more, the shared storage takes them over, before the pieces
        // that were not taken delete theirs.
        struct CArenas
        {
            std::vector<std::unique_ptr<CRecordPool::CArena>> arenas;
            ~CArenas()
            {
                if (!arenas.empty())
                    arenas[0]->Leave();
                for (const auto& arena : arenas)
                    arena->GiveToShared();
            }
        } arenas;
        arenas.arenas.reserve(n);
        for (size_t i = 0; i < n; ++i)
            arenas.arenas.push_back(std::make_unique<CRecordPool::CArena>());
        arenas.arenas[0]->Enter();
        std::vector<std::jthread> threads;
        threads.reserve(n - 1);
        try {
            for (size_t i = 1; i < n; ++i)
                threads.emplace_back([&, arena = arenas.arenas[i].get()] {
                    arena->Enter();
                    for (size_t k = 1; k < n; ++k)
                        readIfUnclaimed(k);
                    arena->Leave();
                    releaseTaken();
                });
        } catch (const std::system_error&) {
            // Fewer helpers, or none.
        }
        // However this ends, the helpers begin no more pieces (those after "[EOF]" are not taken)
        // and wait for no more to be taken.
        struct CStopClaims
        {
            std::vector<std::atomic<bool>>& claimed;
            std::vector<std::atomic<int>>& taken;
            ~CStopClaims()
            {
                for (std::atomic<bool>& claim : claimed)
                    claim.store(true, std::memory_order_relaxed);
                for (std::atomic<int>& piece : taken) {
                    int notTaken = NOT_TAKEN;
                    if (piece.compare_exchange_strong(notTaken, NEVER_TAKEN, std::memory_order_acq_rel))
                        piece.notify_all();
                }
            }
        } stop{claimed, taken};
        readIfUnclaimed(0);
        // The pieces after the first read from inside a section; a first piece without one (all
        // text before the first section) leaves them nothing to go on with.
        if (errors[0] == nullptr && (pieces[0].m_bEnded || !pieces[0].m_Sections.empty())) {
            for (size_t k = 0; k < n; ++k) {
                readIfUnclaimed(k);
                WaitWhileEqual(read[k], 0);
                if (errors[k] != nullptr)
                    std::rethrow_exception(errors[k]);
                take(pieces[k]);
                bool ended = pieces[k].m_bEnded;
                taken[k].store(TAKEN, std::memory_order_release);
                taken[k].notify_all();
                if (ended)
                    break;
            }
            return;
        }
    }
    CMapScriptPiece whole;
    whole.Read(script, true, size, data != nullptr ? std::count(data, data + size, '\n') + 1 : 0);
    take(whole);
}

CMapScriptPiece::~CMapScriptPiece()
{
    for (CSection& section : m_Sections)
        delete section.region;
    for (CTeleport* teleport : m_Teleports)
        delete teleport;
}

void CMapScriptPiece::Prefetch(size_t index) const
{
    if (index >= m_Sections.size())
        return;
    const CSection& section = m_Sections[index];
    if (section.region != nullptr) {
        const char* region = reinterpret_cast<const char*>(section.region);
        for (size_t at = 0; at < sizeof(CRegionLabel); at += 64)
            __builtin_prefetch(region + at);
        __builtin_prefetch(section.regionText.get());
    }
    if (section.lineCount > 0)
        __builtin_prefetch(m_Lines[section.firstLine].args);
    if (section.groupRead != nullptr)
        __builtin_prefetch(section.groupRead);
}

void CMapScriptPiece::ReleaseTaking()
{
    m_pCopies.reset();
    std::vector<CKeyLine>().swap(m_Lines);
}

char* CMapScriptPiece::Keep(std::string_view text)
{
    return Keep(text, *m_pCopies);
}

char* CMapScriptPiece::Keep(std::string_view text, CRecordStore& store)
{
    auto* kept = static_cast<char*>(store.Allocate(text.size() + 1, 1));
    std::memcpy(kept, text.data(), text.size());
    kept[text.size()] = '\0';
    return kept;
}

void CMapScriptPiece::Read(CScript& script, bool first, int64_t bytes, int64_t lines)
{
    static const CKeywordTable s_sections(s_MapSections, SC_QTY);
    // Room for what the bytes can hold: the texts are at most as long as the lines they keep, the
    // copies of keys and arguments a byte longer each. What is not used takes no memory.
    auto size = static_cast<size_t>(std::max<int64_t>(bytes, 0));
    auto lineCount = static_cast<size_t>(std::max<int64_t>(lines, 0));
    m_pStore = std::make_unique<CRecordStore>(size + size / 2 +
                                              lineCount * (sizeof(CRecordText::CLine) + sizeof(CTeleport)));
    m_pCopies = std::make_unique<CRecordStore>(size + 2 * lineCount);
    m_Lines.reserve(lineCount);
    m_Teleports.reserve(lineCount);
    CRecordStore::CUse use(m_pStore.get());
    // Lines before the first header go on with the last section of an earlier piece; in the first
    // piece they stand before any section and are taken with the preamble.
    while (!first && script.ReadKeyLine()) {
        if (!m_Continued)
            m_Continued = std::make_unique<CRecordText>(0);
        // Kept whole for a section of any kind, and read as a teleporter line, the usual kind.
        char* whole = Keep(script.GetKey());
        AddTeleportLine(script, *m_Continued);
        m_Lines.back().key = whole;
    }
    if (m_Continued)
        m_Continued->EndReading();
    m_ContinuedLines = m_Lines.size();

    while (script.SeekNextSection()) {
        if (first && m_Sections.empty())
            script.TakeCommentsToLastBlank(m_sPreamble);
        CSection& section = m_Sections.emplace_back();
        int kind = s_sections.Find(script.GetKey());
        section.kind = kind < 0 ? SC_OTHER : kind;
        section.position = script.GetPosition();
        section.firstLine = m_Lines.size();
        switch (section.kind) {
        case SC_AREA:
        case SC_ROOM:
            ReadRegion(script, section);
            break;
        case SC_LOCATION:
            ReadKeyed(script, section);
            break;
        default:
            ReadList(script, section);
            break;
        }
        section.lineCount = m_Lines.size() - section.firstLine;
    }
    if (first && m_Sections.empty())
        script.TakeCommentsToLastBlank(m_sPreamble);
    script.TakeComments(m_sEndComments);
    if (CompareNoCase(script.GetKey(), "EOF") == 0) {
        m_bEnded = true;
        m_sEndHeader = script.GetLineText();
        m_sEndComment = script.GetLineComment();
        script.ExtendPartToEnd();
        script.ReadRest(m_sAfterEnd);
    }
}

void CMapScriptPiece::ReadRegion(CScript& script, CSection& section)
{
    section.args = Keep(script.GetArgs());
    section.regionText = std::allocate_shared<CRegionText>(CRecordStore::CAllocator<CRegionText>(m_pStore.get()),
                                                           script, 0);
    CRecordText& text = section.regionText->GetText();
    // A region made here takes its key lines from the thread's own copy of them; they are kept
    // with the piece only for a region the loader makes.
    static thread_local CRegionLines lines;
    lines.text.clear();
    lines.starts.clear();
    bool trigger = false;
    while (script.ReadKeyParse()) {
        if (!trigger && CRegionLabel::IsTriggerKey(script.GetKey())) {
            trigger = true;
            text.MarkTriggerStart();
        }
        // The trigger part's lines are kept as read; the others get their part when taken.
        if (!trigger) {
            if (s_regionsApart) {
                lines.starts.push_back(lines.text.size());
                lines.text.append(script.GetKey()).push_back('\0');
                lines.text.append(script.GetArgs()).push_back('\0');
                m_Lines.push_back({nullptr, nullptr, text.GetLineCount(), -1, 0});
            } else {
                m_Lines.push_back({Keep(script.GetKey()), Keep(script.GetArgs()), text.GetLineCount(), -1, 0});
            }
        }
        text.AddLine(script, RP_KEPT);
    }
    text.EndReading();
    if (s_regionsApart && !MakeRegionApart(section, lines)) {
        for (size_t i = 0; i < lines.starts.size(); ++i) {
            const char* key = lines.text.data() + lines.starts[i];
            m_Lines[section.firstLine + i].key = Keep(key);
            m_Lines[section.firstLine + i].args = Keep(key + std::strlen(key) + 1);
        }
    }
}

bool CMapScriptPiece::MakeRegionApart(CSection& section, const CRegionLines& lines)
{
    CRegionBase::CReadApart apart;
    CRegionLabel* region = MakeRegion(section, 0);
    CScript keyLine;
    // The GROUP lines, by their place among the lines, with the region's class at each.
    static thread_local std::vector<std::pair<size_t, int>> s_groupLines;
    s_groupLines.clear();
    static thread_local std::string s_line;
    for (size_t i = 0; i < lines.starts.size(); ++i) {
        // Taken from a copy, since a key may cut its arguments where it reads them: the lines
        // stay as read for a region made again in order.
        size_t end = i + 1 < lines.starts.size() ? lines.starts[i + 1] : lines.text.size();
        s_line.assign(lines.text, lines.starts[i], end - lines.starts[i]);
        char* key = s_line.data();
        keyLine.SetKeyLine(key, key + std::strlen(key) + 1);
        region->TakeKeyLine(keyLine, m_Lines[section.firstLine + i].index);
        if (apart.NeedsOrder()) {
            delete region;
            return false;
        }
        int classThen;
        if (apart.TakeGroupLine(classThen))
            s_groupLines.emplace_back(i, classThen);
    }
    // The section's key lines are now its GROUP lines, kept with the records: the loader
    // compares the name with the group's when it links the region, which may be after the piece
    // is gone.
    for (size_t j = 0; j < s_groupLines.size(); ++j) {
        auto [i, classThen] = s_groupLines[j];
        CKeyLine line = m_Lines[section.firstLine + i];
        const char* key = lines.text.data() + lines.starts[i];
        line.args = Keep(key + std::strlen(key) + 1, *m_pStore);
        line.classThen = classThen;
        m_Lines[section.firstLine + j] = line;
    }
    m_Lines.resize(section.firstLine + s_groupLines.size());
    section.region = region;
    // What the region will hold once it is linked and in its group can be told here when the
    // linking leaves its point as it is, and the group is found under the name its last GROUP
    // line gives (the loader sees whether it is).
    if (region->GetPoint().IsValid()) {
        section.groupRead = s_noArgs;
        if (!s_groupLines.empty()) {
            section.groupRead = m_Lines.back().args;
            if (!CMapScriptWriter::IsClean(section.groupRead))
                section.groupRead = Keep(CMapScriptWriter::CleanText(section.groupRead).View(), *m_pStore);
        }
        std::string_view name(section.groupRead);
        region->EndReading(&name);
    }
    return true;
}

void CMapScriptPiece::ReadKeyed(CScript& script, CSection& section)
{
    section.args = Keep(script.GetArgs());
    section.text = std::make_unique<CRecordText>(script, 0);
    while (script.ReadKeyParse()) {
        m_Lines.push_back({Keep(script.GetKey()), Keep(script.GetArgs()), section.text->GetLineCount(), -1, 0});
        section.text->AddLine(script, CRecordText::PART_KEPT);
    }
    section.text->EndReading();
}

void CMapScriptPiece::ReadList(CScript& script, CSection& section)
{
    section.held = std::make_unique<CScriptSectionUnk>(script, 0);
    CRecordText& text = section.held->GetText();
    while (script.ReadKeyLine()) {
        if (section.kind == SC_TELEPORTERS) {
            AddTeleportLine(script, text);
            continue;
        }
        if (section.kind == SC_MOONGATES)
            m_Lines.push_back({Keep(script.GetKey()), s_noArgs, text.GetLineCount(), -1, 0});
        text.AddLine(script, CRecordText::PART_KEPT);
    }
    text.EndReading();
}

void CMapScriptPiece::AddTeleportLine(CScript& script, CRecordText& text)
{
    CKeyLine line{nullptr, s_noArgs, text.GetLineCount(), -1, 0};
    CPointMap source;
    CPointMap dest;
    std::string_view name;
    // The line in the script's buffer, which the reading may cut; one it cannot read is unchanged.
    if (ReadPlainTeleportLine(script.GetKey(), source, dest, name)) {
        line.teleport = static_cast<int>(m_Teleports.size());
        m_Teleports.push_back(CTeleport::MakeInStore(*m_pStore, source, dest, name));
    } else {
        line.key = Keep(script.GetKey());
    }
    m_Lines.push_back(line);
    text.AddLine(script, CRecordText::PART_KEPT);
}
