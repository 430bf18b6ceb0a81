#include "world/cworldmodel.h"

#include "foundation/ceventlog.h"
#include "foundation/crectmap.h"
#include "foundation/csavefile.h"
#include "foundation/textutil.h"
#include "script/cexpression.h"
#include "script/cscript.h"
#include "world/cchar.h"
#include "world/citem.h"
#include "world/ckeywordtable.h"
#include "world/clocationlabel.h"
#include "world/cmapscriptpiece.h"
#include "world/cmapscriptwriter.h"
#include "world/cpartlog.h"
#include "world/crecordpool.h"
#include "world/cscriptcomposer.h"
#include "world/cworldscriptpart.h"
#include "world/mapsettings.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

CWorldModel& g_World = *new CWorldModel;

namespace {

// Seven lines before the first section: the credit and the program's own addresses.
const char s_Banner[] = "//***************************************************************************\n"
                        "// Map script written by TalmorMap, the map viewer and editor for Talmor worlds\n"
                        "// https://www.talmormap.example/\n"
                        "// https://www.talmormap.example/docs/mapscript/\n"
                        "//****************************************************************************\n"
                        "//\n"
                        "\n";

constexpr int PROGRESS_EVERY = 256;

// The text without blank lines at its ends, nor the banner of an earlier save, which is written anew.
CGString TrimBlankLines(const CGString& lines)
{
    std::string_view text = lines.View();
    while (text.starts_with("\n"))
        text.remove_prefix(1);
    std::string_view banner(s_Banner, sizeof s_Banner - 2);
    if (text.starts_with(banner))
        text.remove_prefix(banner.size());
    while (text.starts_with("\n"))
        text.remove_prefix(1);
    while (text.ends_with("\n\n"))
        text.remove_suffix(1);
    return CGString(text == "\n" ? std::string_view() : text);
}

} // namespace

CRegionBase* CPointBase::FindRegion(uint32_t typeMask) const
{
    return g_World.FindRegion(*this, typeMask);
}

CWorldModel::CWorldModel() : m_Sectors(std::make_unique<CWorldSector[]>(SECTOR_QTY))
{
    for (int i = 0; i < SECTOR_QTY; ++i)
        m_Sectors[i].SetIndex(i);
}

CWorldModel::~CWorldModel()
{
    // The windows may be gone already: nothing is told about what goes with the model.
    m_Observers.clear();
}

void CWorldModel::AddObserver(CWorldObserver* observer, int rank)
{
    if (observer == nullptr)
        return;
    RemoveObserver(observer);
    auto place = std::upper_bound(m_Observers.begin(), m_Observers.end(), rank,
                                  [](int r, const CObserverEntry& entry) { return r < entry.rank; });
    m_Observers.insert(place, CObserverEntry{observer, rank});
}

void CWorldModel::RemoveObserver(CWorldObserver* observer)
{
    std::erase_if(m_Observers,
                  [observer](const CObserverEntry& entry) { return entry.observer == observer; });
}

template <class Call> void CWorldModel::Notify(Call call)
{
    // A copy: an observer may register or leave while it is told.
    std::vector<CObserverEntry> observers = m_Observers;
    for (const CObserverEntry& entry : observers) {
        if (std::any_of(m_Observers.begin(), m_Observers.end(),
                        [&entry](const CObserverEntry& e) { return e.observer == entry.observer; }))
            call(*entry.observer);
    }
}

void CWorldModel::NotifyRegionChanged(CRegionLabel& region)
{
    Notify([&region](CWorldObserver& o) { o.OnRegionChanged(region); });
}

void CWorldModel::NotifyTeleportChanged(CTeleport& teleport)
{
    Notify([&teleport](CWorldObserver& o) { o.OnTeleportChanged(teleport); });
}

void CWorldModel::NotifyGroupDeleting(CRegionGroup& group)
{
    Notify([&group](CWorldObserver& o) { o.OnGroupDeleting(group); });
}

void CWorldModel::NotifyGroupRenamed(CRegionGroup& group)
{
    Notify([&group](CWorldObserver& o) { o.OnGroupRenamed(group); });
}

CRegionBase* CWorldModel::FindRegion(const CPointBase& point, uint32_t typeMask) const
{
    if (!point.IsValid())
        return nullptr;
    return m_Sectors[point.GetSectorIndex()].FindRegion(point, typeMask);
}

CTeleport* CWorldModel::FindTeleport(const CPointBase& point) const
{
    if (!point.IsValid())
        return nullptr;
    return m_Sectors[point.GetSectorIndex()].FindTeleport(point);
}

CMoonGate* CWorldModel::FindMoonGateAt(const CPointBase& point) const
{
    for (CMoonGate* gate : m_MoonGates) {
        if (gate->GetPoint().x == point.x && gate->GetPoint().y == point.y)
            return gate;
    }
    return nullptr;
}

CLocationLabel* CWorldModel::GetLocationHead() const
{
    return static_cast<CLocationLabel*>(m_LocationList.GetHead());
}

CLocationLabel* CWorldModel::FindLocationAt(const CPointBase& point) const
{
    for (CLocationLabel* location = GetLocationHead(); location != nullptr; location = location->GetNext()) {
        if (location->GetPoint().x == point.x && location->GetPoint().y == point.y)
            return location;
    }
    return nullptr;
}

int CWorldModel::GetTeleportCount() const
{
    int count = 0;
    for (int i = 0; i < SECTOR_QTY; ++i)
        count += m_Sectors[i].m_Teleports.GetCount();
    return count;
}

int CWorldModel::GetItemCount() const
{
    int count = 0;
    for (int i = 0; i < SECTOR_QTY; ++i)
        count += m_Sectors[i].m_Items.GetCount();
    return count;
}

int CWorldModel::GetCharCount() const
{
    int count = 0;
    for (int i = 0; i < SECTOR_QTY; ++i)
        count += m_Sectors[i].m_Chars.GetCount();
    return count;
}

bool CWorldModel::OpenScript(CScript& script, const char* path)
{
    if (!script.Open(path, OPENF_SCRIPT))
        return false;
    m_lFileLength = script.GetLength();
    m_iSectionsRead = 0;
    return true;
}

void CWorldModel::ReportProgress(CScript& script)
{
    ReportProgress(script.GetPosition());
}

void CWorldModel::ReportProgress(int64_t position)
{
    ++m_iSectionsRead;
    if ((m_iSectionsRead & (PROGRESS_EVERY - 1)) != 0)
        return;
    int64_t length = m_lFileLength;
    Notify([position, length](CWorldObserver& o) { o.OnLoadProgress(position, length); });
}

void CWorldModel::ClearMapScript()
{
    Notify([](CWorldObserver& o) { o.OnMapScriptClearing(); });
    for (int i = 0; i < SECTOR_QTY; ++i) {
        CWorldSector& sector = m_Sectors[i];
        // The arrays keep their storage: a script loaded after this one mostly fills the same sectors.
        sector.m_Teleports.RemoveAllKeepStorage();
        if (sector.GetRegionCount() != 0)
            sector.UnlinkAllRegions();
    }
    m_LinkedRegions.Clear();
    m_LocationList.DeleteAll();
    // Each region leaves its group as it goes; the sectors hold none of them any more, so no
    // region looks for itself there.
    while (auto* region = static_cast<CRegionLabel*>(m_RegionList.GetHead())) {
        region->ForgetSectorLinks();
        delete region;
    }
    m_MoonGates.RemoveAll();
    m_OtherSections.RemoveAll();
    m_ListSections.RemoveAll();
    m_RetiredRegionTexts.clear();
    m_RetiredTeleports.clear();
    // Last: the records just deleted kept their texts there.
    m_RecordStores.clear();
    m_sPreamble.Empty();
    m_sEndComments.Empty();
    m_sEndHeader.Empty();
    m_sEndComment.Empty();
    m_sAfterEnd.Empty();
    CRecordPool::Trim();
}

bool CWorldModel::LoadMapScript(const char* path)
{
    ClearMapScript();
    CScript script;
    if (!OpenScript(script, path)) {
        Notify([](CWorldObserver& o) { o.OnMapScriptLoaded(false); });
        return false;
    }
    // Comments and the text around the sections are kept, so that a save gives them back.
    script.SetKeepComments(true);

    // The text is read first, a large script in pieces at once, and the records are made from
    // each piece in file order as soon as it is read.
    CMapScriptReading reading;
    CGString preamble;
    bool first = true;
    CMapScriptPiece::ReadScript(script, [&](CMapScriptPiece& piece) {
        if (first)
            preamble = std::move(piece.m_sPreamble);
        first = false;
        TakePiece(piece, reading);
        m_RecordStores.push_back(std::move(piece.m_pStore));
        // Only the piece at the end of the text has comments left over at its end (pieces cut
        // at the end of the file after it hold nothing), or the end header.
        if (!piece.m_sEndComments.IsEmpty())
            m_sEndComments = std::move(piece.m_sEndComments);
        if (piece.m_bEnded) {
            m_sEndHeader = std::move(piece.m_sEndHeader);
            m_sEndComment = std::move(piece.m_sEndComment);
            m_sAfterEnd = std::move(piece.m_sAfterEnd);
        }
    });
    FinishRegion(reading);
    // The text before the first section, without the banner of an earlier save.
    m_sPreamble = TrimBlankLines(preamble);
    if (reading.serial == 0) {
        // A script without sections is all preamble.
        m_sPreamble = TrimBlankLines(m_sPreamble + m_sEndComments);
        m_sEndComments.Empty();
    }
    m_sEndComments = CRecordText::WithoutBlankLines(m_sEndComments);
    Notify([](CWorldObserver& o) { o.OnLoadProgress(0, 0); });
    script.Close();
    Notify([](CWorldObserver& o) { o.OnMapScriptLoaded(true); });
    return true;
}

void CWorldModel::TakePiece(CMapScriptPiece& piece, CMapScriptReading& reading)
{
    if (piece.m_Continued)
        TakeContinuedLines(piece, reading);
    for (CMapScriptPiece::CSection& section : piece.m_Sections) {
        piece.Prefetch(size_t(&section - piece.m_Sections.data()) + 4);
        FinishRegion(reading);
        int serial = reading.serial++;
        ReportProgress(section.position);
        const CMapScriptPiece::CKeyLine* lines = piece.m_Lines.data() + section.firstLine;
        reading.openKind = section.kind;
        reading.location = nullptr;
        switch (section.kind) {
        case CMapScriptPiece::SC_AREA:
        case CMapScriptPiece::SC_ROOM: {
            reading.text = &section.regionText->GetText();
            CRegionLabel* region = std::exchange(section.region, nullptr);
            if (region != nullptr) {
                // Made with its piece: only its GROUP lines are left.
                reading.text->SetSerial(serial);
                for (size_t i = 0; i < section.lineCount; ++i)
                    region->JoinGroupAsRead(lines[i].args, lines[i].classThen);
            } else {
                region = CMapScriptPiece::MakeRegion(section, serial);
                for (size_t i = 0; i < section.lineCount; ++i) {
                    reading.keyLine.SetKeyLine(lines[i].key, lines[i].args);
                    region->TakeKeyLine(reading.keyLine, lines[i].index);
                }
            }
            section.regionText.reset();
            // Linked when its section has been read to its end, which may lie in the next piece.
            reading.region = region;
            reading.regionGroup = section.groupRead;
            break;
        }
        case CMapScriptPiece::SC_LOCATION: {
            char* args = section.args;
            auto* location = new CLocationLabel(static_cast<uint16_t>(g_Exp.GetVal(args)));
            reading.text = section.text.get();
            location->TakeSectionText(std::move(section.text), serial);
            for (size_t i = 0; i < section.lineCount; ++i) {
                reading.keyLine.SetKeyLine(lines[i].key, lines[i].args);
                location->LoadKey(reading.keyLine);
            }
            m_LocationList.InsertAfter(location, nullptr);
            reading.location = location;
            break;
        }
        case CMapScriptPiece::SC_MOONGATES:
            for (size_t i = 0; i < section.lineCount; ++i)
                m_MoonGates.Add(CMoonGate::FromLine(lines[i].key));
            reading.text = &section.held->GetText();
            reading.text->SetSerial(serial);
            m_ListSections.Add(section.held.release());
            break;
        case CMapScriptPiece::SC_TELEPORTERS:
            reading.text = &section.held->GetText();
            reading.openIndex = m_ListSections.GetCount();
            for (size_t i = 0; i < section.lineCount; ++i)
                TakeTeleportLine(piece, lines[i], 0, reading);
            reading.text->SetSerial(serial);
            m_ListSections.Add(section.held.release());
            break;
        default:
            reading.text = &section.held->GetText();
            reading.text->SetSerial(serial);
            m_OtherSections.Add(section.held.release());
            break;
        }
    }
}

void CWorldModel::TakeContinuedLines(CMapScriptPiece& piece, CMapScriptReading& reading)
{
    // The lines go on with the section the previous piece ended in, as if read there: a region
    // is told what it holds once they are taken.
    CRecordText& text = *reading.text;
    reading.regionGroup = nullptr;
    int shift = text.GetLineCount();
    text.AppendPart(std::move(piece.m_Continued));
    for (size_t i = 0; i < piece.m_ContinuedLines; ++i) {
        const CMapScriptPiece::CKeyLine& line = piece.m_Lines[i];
        switch (reading.openKind) {
        case CMapScriptPiece::SC_TELEPORTERS:
            TakeTeleportLine(piece, line, shift, reading);
            break;
        case CMapScriptPiece::SC_MOONGATES:
            m_MoonGates.Add(CMoonGate::FromLine(line.key));
            break;
        case CMapScriptPiece::SC_LOCATION:
        case CMapScriptPiece::SC_AREA:
        case CMapScriptPiece::SC_ROOM: {
            char* key;
            char* args;
            CScript::SplitKey(line.key, key, args);
            reading.keyLine.SetKeyLine(key, args);
            if (reading.location != nullptr) {
                reading.location->LoadKey(reading.keyLine);
                break;
            }
            if (!text.HasTriggerPart() && CRegionLabel::IsTriggerKey(key))
                text.MarkTriggerStartAt(line.index + shift);
            if (!text.HasTriggerPart())
                reading.region->TakeKeyLine(reading.keyLine, line.index + shift);
            break;
        }
        default:
            break;
        }
    }
}

void CWorldModel::FinishRegion(CMapScriptReading& reading)
{
    CRegionLabel* region = std::exchange(reading.region, nullptr);
    if (region == nullptr)
        return;
    // A region the linking refuses stays in the document, unlinked, and is saved in place.
    if (!region->GetRegionRect().IsValid())
        g_pLog->LogError("Region without a rectangle! '%s'\n", region->GetName());
    else
        region->LinkToWorld();
    // A region made apart was told already, unless its group goes by another name.
    const char* group = region->GetGroup() != nullptr ? region->GetGroup()->GetName().GetPtr() : "";
    if (reading.regionGroup == nullptr || std::strcmp(group, reading.regionGroup) != 0)
        region->EndReading();
    reading.regionGroup = nullptr;
    m_RegionList.InsertAfter(region, m_RegionList.GetTail());
}

void CWorldModel::TakeTeleportLine(CMapScriptPiece& piece, const CMapScriptPiece::CKeyLine& line, int shift,
                                   CMapScriptReading& reading)
{
    CTeleport* teleport;
    if (line.teleport >= 0)
        teleport = std::exchange(piece.m_Teleports[static_cast<size_t>(line.teleport)], nullptr);
    else
        teleport = new CTeleport(line.key);
    int index = line.index + shift;
    bool linked = teleport->LinkToWorld();
    if (linked)
        teleport->SetReadPlace(reading.openIndex, index);
    else
        delete teleport; // its line is kept as read
    reading.text->SetLinePart(index, linked ? CRecordText::PART_OWN : CRecordText::PART_KEPT);
}

namespace {

// The teleporters of a teleporter section by the line they were read from: none (deleted since),
// one that holds what it was read with, or one changed since. Only the changed ones are looked up
// again, so a line costs a byte: a section holds teleporters by the ten thousand.
class CTeleportPlaces
{
public:
    void SetLineCount(int count)
    {
        m_lines.assign(static_cast<size_t>(count), EMPTY);
        m_changed.clear();
    }
    // False when the line is taken or there is no such line.
    bool Place(int line, const CTeleport* teleport, bool asRead)
    {
        if (!Take(line, asRead))
            return false;
        if (!asRead)
            AddChanged(line, teleport);
        return true;
    }
    // Place in two steps, the first of which threads may take at once (each line goes to one of
    // them): the line, then the teleporter that changed since.
    bool Take(int line, bool asRead)
    {
        auto index = static_cast<size_t>(line);
        if (line < 0 || index >= m_lines.size())
            return false;
        uint8_t empty = EMPTY;
        return std::atomic_ref<uint8_t>(m_lines[index]).compare_exchange_strong(empty, asRead ? AS_READ : CHANGED);
    }
    void AddChanged(int line, const CTeleport* teleport) { m_changed.emplace(static_cast<size_t>(line), teleport); }
    bool IsAsRead(size_t line) const { return line < m_lines.size() && m_lines[line] == AS_READ; }
    // The teleporter changed since on the line, or null.
    const CTeleport* GetChanged(size_t line) const
    {
        auto found = m_changed.find(line);
        return found == m_changed.end() ? nullptr : found->second;
    }

private:
    enum : uint8_t
    {
        EMPTY,
        AS_READ,
        CHANGED
    };
    std::vector<uint8_t> m_lines;
    std::unordered_map<size_t, const CTeleport*> m_changed;
};

// The lines of a teleporter section: each teleporter read there is written as read until it
// changes; the last section also takes the teleporters made since.
class CTeleportLines : public CRecordText::CParts
{
public:
    CTeleportLines(const CTeleportPlaces& places, const std::vector<const CTeleport*>* added)
        : m_places(places), m_added(added)
    {
    }

    bool IsAsRead(const CRecordText&, const CRecordText::CLine& line, int index) const override
    {
        return line.part == CRecordText::PART_HEADER || m_places.IsAsRead(static_cast<size_t>(index));
    }

    void WritePart(const CRecordText&, const CRecordText::CLine&, int at, int, bool,
                   CMapScriptWriter& writer) const override
    {
        // A teleporter deleted since leaves its comments.
        if (const CTeleport* teleport = m_places.GetChanged(static_cast<size_t>(at)))
            Write(*teleport, writer);
    }

    void WriteNewParts(const CRecordText&, CMapScriptWriter& writer) const override
    {
        if (m_added != nullptr) {
            for (const CTeleport* teleport : *m_added)
                Write(*teleport, writer);
        }
    }

    static void Write(const CTeleport& teleport, CMapScriptWriter& writer)
    {
        writer.WritePointLine(teleport.GetSource(), &teleport.GetDest(), teleport.GetName().View());
    }

private:
    const CTeleportPlaces& m_places;
    const std::vector<const CTeleport*>* m_added;
};

// The entries' indexes by serial, those of equal serial in their order, into `order`. Serials are
// places in the script, so they span about as many values as there are sections: a count of each
// serial places every entry at once, where a sort would move the entries about.
template <class Entry>
void OrderBySerial(const std::vector<Entry>& entries, std::vector<size_t>& order, std::vector<size_t>& starts)
{
    order.resize(entries.size());
    if (entries.empty())
        return;
    auto [lowest, highest] = std::minmax_element(entries.begin(), entries.end(),
                                                 [](const Entry& a, const Entry& b) { return a.serial < b.serial; });
    int first = lowest->serial;
    starts.assign(static_cast<size_t>(highest->serial - first) + 2, 0);
    for (const Entry& entry : entries)
        ++starts[static_cast<size_t>(entry.serial - first) + 1];
    for (size_t i = 1; i < starts.size(); ++i)
        starts[i] += starts[i - 1];
    for (size_t i = 0; i < entries.size(); ++i)
        order[starts[static_cast<size_t>(entries[i].serial - first)]++] = i;
}

// A section read, with what it holds.
struct CPlaced
{
    int serial;
    const CRegionLabel* region;
    const CRegionText* regionText;
    const CLocationLabel* location;
    const CScriptSectionUnk* held;
    int listSection;
};

enum class CPieceKind : uint8_t
{
    HEAD,
    PLACED,
    TELEPORTS,
    MADE_REGION,
    TAIL
};

// A piece of the script as saved.
struct CPiece
{
    CPieceKind kind;
    size_t index; // in the sections placed or the regions made
    int from = 0; // the lines of a teleporter section
    int to = 0;
};

// The working arrays of a save, kept for the next save on the thread: fresh memory for them would
// cost a page fault a page (a large script's take some 3 MB), on every save.
struct CSaveArrays
{
    std::vector<CTeleportPlaces> teleportLines;
    std::vector<const CTeleport*> addedTeleports;
    std::vector<CPlaced> placed;
    std::vector<const CRegionLabel*> madeRegions;
    std::vector<size_t> order;
    std::vector<size_t> starts;
    std::vector<CPiece> pieces;
};

} // namespace

bool CWorldModel::SaveMapScript(const char* path) const
{
    // The same file name the script reader would open: a title without "." gets ".scp".
    CGString target(path ? path : "");
    const char* title = FileTitleOf(target);
    if (*title == '\0')
        return false;
    if (std::strchr(title, '.') == nullptr)
        target += ".scp";

    CSaveFile file;
    if (!file.Open(target)) {
        // The script writer's open reports a file it cannot open as the reader does.
        g_pLog->LogEvent(LOGL_MISSING, "'%s' not found...\n", target.GetPtr());
        return false;
    }
    // What the records hold is gathered on several threads, in parts: they lie all over memory.
    CScriptComposer composer;
    const auto grain = static_cast<size_t>(std::max(composer.GetCut().runWeight, 1));
    auto partsOf = [grain](size_t work) { return std::clamp<size_t>(work / grain, 1, 64); };

    // The teleporters by the line they were read from, and those made since, in sector order. A
    // teleporter made since that holds exactly what a deleted one was read with (an undone
    // deletion) takes its line again.
    static thread_local CSaveArrays s_arrays;
    std::vector<CTeleportPlaces>& teleportLines = s_arrays.teleportLines;
    std::vector<const CTeleport*>& addedTeleports = s_arrays.addedTeleports;
    teleportLines.resize(static_cast<size_t>(m_ListSections.GetCount()));
    addedTeleports.clear();
    int lastTeleportSection = -1;
    size_t teleportLineCount = 0;
    for (int i = 0; i < m_ListSections.GetCount(); ++i) {
        int lines = 0;
        if (CompareNoCase(m_ListSections[i]->GetName(), "TELEPORTERS") == 0) {
            lastTeleportSection = i;
            lines = m_ListSections[i]->GetText().GetLineCount();
            teleportLineCount += static_cast<size_t>(lines);
        }
        teleportLines[static_cast<size_t>(i)].SetLineCount(lines);
    }
    auto place = [&teleportLines](int section, int line, const CTeleport* teleport, bool asRead) {
        return static_cast<size_t>(section) < teleportLines.size() &&
               teleportLines[static_cast<size_t>(section)].Place(line, teleport, asRead);
    };
    // The sectors in parts, each placing its teleporters. No two teleporters are read from one
    // line, so which of two would take it (the first in sector order, were it one after the
    // other) never arises; the other would be written as made since.
    struct CSectorPart
    {
        std::vector<const CTeleport*> added;
        std::vector<std::pair<int, const CTeleport*>> changed; // section, teleporter
    };
    // Parts of a quarter of a run's weight: the threads take the last ones at about the same time.
    std::vector<CSectorPart> sectorParts(partsOf(teleportLineCount * 4));
    // Meanwhile the regions with their texts in list order, the first of every section read. A
    // walk of the list waits for memory at every region, so a long list is walked from both ends
    // at once: the first half on the caller's thread, the second from the tail as a part of its own.
    std::vector<CPlaced>& placed = s_arrays.placed;
    const int regionCount = m_RegionList.GetCount();
    const size_t tailParts = static_cast<size_t>(regionCount) >= grain ? 1 : 0;
    const int headRegions = tailParts > 0 ? (regionCount + 1) / 2 : regionCount;
    placed.reserve(static_cast<size_t>(regionCount) + static_cast<size_t>(m_LocationList.GetCount()) +
                   static_cast<size_t>(m_ListSections.GetCount()) + static_cast<size_t>(m_OtherSections.GetCount()));
    placed.resize(static_cast<size_t>(regionCount));
    auto placeRegion = [&placed](int at, const CRegionLabel* region) {
        const CRegionText* text = region->GetReadText().get();
        placed[static_cast<size_t>(at)] = {text ? text->GetText().GetSerial() : 0, region, text, nullptr, nullptr, -1};
    };
    auto listRegions = [&]() {
        const CRegionLabel* region = GetRegionHead();
        for (int i = 0; i < headRegions; ++i, region = region->GetNext())
            placeRegion(i, region);
    };
    composer.ForEach(tailParts + sectorParts.size(), [&](size_t index) {
        if (index < tailParts) {
            const CRegionLabel* region = GetRegionTail();
            for (int i = regionCount - 1; i >= headRegions; --i, region = region->GetPrev())
                placeRegion(i, region);
            return;
        }
        index -= tailParts;
        CSectorPart& part = sectorParts[index];
        int first = static_cast<int>(SECTOR_QTY * index / sectorParts.size());
        int end = static_cast<int>(SECTOR_QTY * (index + 1) / sectorParts.size());
        for (int i = first; i < end; ++i) {
            const CObPointSortArray<CTeleport*>& teleports = m_Sectors[i].m_Teleports;
            for (int j = 0; j < teleports.GetCount(); ++j) {
                const CTeleport* teleport = teleports[j];
                auto section = static_cast<size_t>(teleport->GetReadSection());
                bool asRead = teleport->IsAsRead();
                if (section >= teleportLines.size() || !teleportLines[section].Take(teleport->GetReadLine(), asRead))
                    part.added.push_back(teleport);
                else if (!asRead)
                    part.changed.emplace_back(static_cast<int>(section), teleport);
            }
        }
    }, listRegions);
    for (const CSectorPart& part : sectorParts) {
        addedTeleports.insert(addedTeleports.end(), part.added.begin(), part.added.end());
        for (const auto& [section, teleport] : part.changed)
            teleportLines[static_cast<size_t>(section)].AddChanged(teleport->GetReadLine(), teleport);
    }
    std::erase_if(addedTeleports, [&](const CTeleport* teleport) {
        for (const auto& retired : m_RetiredTeleports) {
            if (retired->WasReadAs(*teleport) &&
                place(retired->GetReadSection(), retired->GetReadLine(), teleport, true))
                return true;
        }
        return false;
    });

    // Every section read, in the order read.
    std::vector<const CRegionLabel*>& madeRegions = s_arrays.madeRegions;
    madeRegions.clear();
    std::unordered_set<const CRegionText*> adoptedTexts;
    size_t kept = 0;
    for (CPlaced& entry : placed) {
        // A region made since that holds exactly what a deleted one was read with (an undone
        // deletion) is written with its text again.
        for (size_t i = 0; entry.regionText == nullptr && i < m_RetiredRegionTexts.size(); ++i) {
            const CRegionText* retired = m_RetiredRegionTexts[i].get();
            if (!adoptedTexts.contains(retired) && retired->Matches(*entry.region)) {
                entry = {retired->GetText().GetSerial(), entry.region, retired, nullptr, nullptr, -1};
                adoptedTexts.insert(retired);
            }
        }
        if (entry.regionText == nullptr)
            madeRegions.push_back(entry.region);
        else if (&placed[kept++] != &entry) // most stay where they are
            placed[kept - 1] = entry;
    }
    placed.resize(kept);
    for (const CLocationLabel* location = GetLocationHead(); location != nullptr; location = location->GetNext())
        placed.push_back({location->GetReadSerial(), nullptr, nullptr, location, nullptr, -1});
    for (const CScriptSectionUnk* held : m_OtherSections)
        placed.push_back({held->GetText().GetSerial(), nullptr, nullptr, nullptr, held, -1});
    for (int i = 0; i < m_ListSections.GetCount(); ++i)
        placed.push_back({m_ListSections[i]->GetText().GetSerial(), nullptr, nullptr, nullptr, m_ListSections[i], i});
    // The script as pieces in the order written: every section read in the order read, a long
    // teleporter section in runs of lines, then what the program made; the pieces are composed on
    // several threads.
    const int sectionLines = std::max(composer.GetCut().sectionLines, 1);
    std::vector<CPiece>& pieces = s_arrays.pieces;
    pieces.clear();
    pieces.push_back({CPieceKind::HEAD, 0});
    OrderBySerial(placed, s_arrays.order, s_arrays.starts);
    for (size_t index : s_arrays.order) {
        const CPlaced& entry = placed[index];
        if (entry.listSection < 0 || CompareNoCase(entry.held->GetName(), "TELEPORTERS") != 0) {
            pieces.push_back({CPieceKind::PLACED, index});
            continue;
        }
        int lines = entry.held->GetText().GetLineCount();
        int from = 0;
        do {
            int to = std::min(lines, from + sectionLines);
            pieces.push_back({CPieceKind::TELEPORTS, index, from, to});
            from = to;
        } while (from < lines);
    }
    for (size_t i = 0; i < madeRegions.size(); ++i)
        pieces.push_back({CPieceKind::MADE_REGION, i});
    pieces.push_back({CPieceKind::TAIL, 0});

    // The fixed sections a script without them gets, the locations made, the end.
    auto writeTail = [&](CMapScriptWriter& writer) {
        bool hasMoonGates = false;
        for (const CScriptSectionUnk* held : m_ListSections)
            hasMoonGates = hasMoonGates || CompareNoCase(held->GetName(), "MOONGATES") == 0;
        if (!hasMoonGates)
            writer.WriteSectionHeader("MoonGates");
        if (lastTeleportSection < 0) {
            writer.WriteSectionHeader("Teleporters");
            for (const CTeleport* teleport : addedTeleports)
                CTeleportLines::Write(*teleport, writer);
        }
        for (const CLocationLabel* location = GetLocationHead(); location != nullptr; location = location->GetNext()) {
            if (location->GetReadSerial() < 0)
                location->WriteToScript(writer);
        }
        writer.WriteRaw("\n");
        writer.WriteComments(m_sEndComments.View());
        if (m_sEndHeader.IsEmpty())
            writer.WriteLineAsRead("[EOF]");
        else
            writer.WriteLineAsRead(m_sEndHeader.View(), m_sEndComment.View());
        writer.WriteRaw(m_sAfterEnd);
    };
    // About the lines of a piece, without looking into its record.
    auto weigh = [&](size_t i) {
        const CPiece& piece = pieces[i];
        switch (piece.kind) {
        case CPieceKind::TELEPORTS:
            return piece.to - piece.from;
        case CPieceKind::TAIL:
            return static_cast<int>(std::min<size_t>(addedTeleports.size(), INT32_MAX / 2)) + 1;
        default:
            return 8;
        }
    };
    auto write = [&](size_t i, CMapScriptWriter& writer) {
        const CPiece& piece = pieces[i];
        switch (piece.kind) {
        case CPieceKind::HEAD:
            writer.WriteRaw(s_Banner);
            writer.WriteComments(m_sPreamble.View());
            break;
        case CPieceKind::PLACED: {
            const CPlaced& entry = placed[piece.index];
            if (entry.region != nullptr)
                entry.regionText->Write(*entry.region, writer);
            else if (entry.location != nullptr)
                entry.location->WriteToScript(writer);
            else
                entry.held->GetText().WriteAsRead(writer);
            break;
        }
        case CPieceKind::TELEPORTS: {
            const CPlaced& entry = placed[piece.index];
            CTeleportLines lines(teleportLines[static_cast<size_t>(entry.listSection)],
                                 entry.listSection == lastTeleportSection ? &addedTeleports : nullptr);
            entry.held->GetText().WritePiece(writer, lines, [](CMapScriptWriter&, std::string_view) {},
                                             piece.from, piece.to);
            break;
        }
        case CPieceKind::MADE_REGION:
            madeRegions[piece.index]->WriteToScript(writer);
            break;
        case CPieceKind::TAIL:
            writeTail(writer);
            break;
        }
    };
    // A failed write leaves the file failed: the commit then drops it and reports why.
    bool written = composer.Write(file, pieces.size(), weigh, write);
    return file.Commit() && written;
}

void CWorldModel::ClearWorldObjects()
{
    Notify([](CWorldObserver& o) { o.OnWorldObjectsClearing(); });
    m_ObjContained.DeleteAll();
    // The objects go in the order read, which is their order in memory: the sectors' lists hold
    // them in no such order, and deleting them list by list would wait for memory at each one.
    size_t listed = 0;
    for (int i = 0; i < SECTOR_QTY; ++i)
        listed += size_t(m_Sectors[i].m_Items.GetCount() + m_Sectors[i].m_Chars.GetCount());
    if (listed == m_PlacedObjects.size())
        CGObList::DeleteWholeLists(m_PlacedObjects.data(), m_PlacedObjects.size());
    for (int i = 0; i < SECTOR_QTY; ++i) {
        m_Sectors[i].m_Items.DeleteAll();
        m_Sectors[i].m_Chars.DeleteAll();
    }
    m_PlacedObjects.clear();
    m_DroppedObjects.clear();
    // The memory of the objects just deleted is kept for the next load; a clear that deleted
    // nothing (the load's own after a clear) must not give it back as having lain idle.
    if (listed > 0)
        CRecordPool::Trim();
}

namespace {

// What names an object as a container: the low 28 bits of its serial and the item bit.
uint32_t SerialKey(uint32_t serial)
{
    return serial & (UID_ITEM | 0x0FFFFFFF);
}

// "WORLDITEM" or "WORLDCHAR", in any case: the two names share their first five letters.
bool IsWorldObjectSection(const char* name, bool& isChar)
{
    for (const char* prefix = "world"; *prefix != '\0'; ++prefix, ++name) {
        if ((*name | 0x20) != *prefix)
            return false;
    }
    isChar = CObjBase::IsKeyword(name, "char");
    return isChar || CObjBase::IsKeyword(name, "item");
}

// A set of serial keys (never 0xFFFFFFFF, bit 31 clear), each with a mark: open addressing with
// linear probing in a table at most half full.
class CSerialTable
{
public:
    explicit CSerialTable(size_t count)
        : m_slots(std::max<size_t>(std::bit_ceil(2 * count), 2), EMPTY),
          m_shift(32 - std::countr_zero(m_slots.size()))
    {
    }

    void Add(uint32_t key)
    {
        uint32_t& slot = Find(key);
        if (slot == EMPTY)
            slot = key;
    }
    // Nothing for a key not added.
    void Mark(uint32_t key)
    {
        uint32_t& slot = Find(key);
        if (slot != EMPTY)
            slot |= MARKED;
    }
    bool IsMarked(uint32_t key)
    {
        uint32_t slot = Find(key);
        return slot != EMPTY && (slot & MARKED) != 0;
    }

private:
    static constexpr uint32_t EMPTY = 0xFFFFFFFF;
    static constexpr uint32_t MARKED = 0x80000000;

    // The slot holding the key, or the empty one where it would go. The high bits of a
    // multiplicative hash spread serials that differ in any bit.
    uint32_t& Find(uint32_t key)
    {
        const size_t mask = m_slots.size() - 1;
        size_t index = size_t(uint32_t(key * 0x9E3779B1u) >> m_shift) & mask;
        while (m_slots[index] != EMPTY && (m_slots[index] & ~MARKED) != key)
            index = (index + 1) & mask;
        return m_slots[index];
    }

    std::vector<uint32_t> m_slots;
    int m_shift; // 32 less the bits of an index
};

// Takes the pages of the bytes [begin, end) of a mapped file out of this process's memory; they
// stay in the system's file cache, and a later read maps them again: a script read in parts is
// read once, and its pages need not stay.
void ReleasePages(const uint8_t* mapped, int64_t size, int64_t begin, int64_t end)
{
#if defined(MADV_DONTNEED) && !defined(_WIN32)
    static const int64_t page = int64_t(sysconf(_SC_PAGESIZE));
    begin = begin / page * page;
    end = std::min((end + page - 1) / page * page, (size + page - 1) / page * page);
    madvise(const_cast<uint8_t*>(mapped) + begin, size_t(end - begin), MADV_DONTNEED);
#else
    (void)mapped, (void)size, (void)begin, (void)end;
#endif
}

CDroppedObject MakeDropped(CDroppedObject::Reason reason, const CObjBase& object, bool isChar, int line)
{
    CDroppedObject dropped;
    dropped.reason = reason;
    dropped.isChar = isChar;
    dropped.id = object.GetID();
    dropped.uid = object.GetUID();
    dropped.point = object.GetTopPoint();
    dropped.name = object.GetName();
    dropped.line = line;
    return dropped;
}

} // namespace

bool CWorldModel::LoadWorldScript(const char* path)
{
    ClearWorldObjects();
    CScript script;
    if (!OpenScript(script, path)) {
        Notify([](CWorldObserver& o) { o.OnWorldScriptLoaded(false); });
        return false;
    }
    std::vector<std::unique_ptr<CWorldScriptPart>> parts;
    if (!ReadWorldScriptInParts(script, parts)) {
        parts.clear();
        script.Seek(0);
        parts.push_back(std::make_unique<CWorldScriptPart>(0, m_lFileLength));
        ReadWorldSections(script, *parts[0], true, nullptr);
    }
    m_iWorldLoadParts = int(parts.size());

    if (parts.size() > 1) {
        size_t placed = 0;
        for (const auto& part : parts)
            placed += part->m_placed.size();
        m_PlacedObjects.reserve(placed);
    }
    std::vector<CContainedItem> contained;
    int64_t lineBase = 0;
    bool endedAtEOF = false;
    for (const auto& part : parts) {
        TakeWorldScriptPart(*part, lineBase, contained);
        if (part->GetStop() != CWorldScriptPart::NEXT_PART) {
            endedAtEOF = part->GetStop() == CWorldScriptPart::END_HEADER;
            break;
        }
    }
    // The objects placed lie spread over memory in every list: the back links are set in the
    // order read, which is their order in memory, instead of one at each placing.
    CGObList::LinkBackwards(m_PlacedObjects.data(), m_PlacedObjects.size());
    FindMissingContainers(contained);
    m_ObjContained.DeleteAll();
    parts.clear(); // with the contained items they read, and the objects of parts after the end
    Notify([](CWorldObserver& o) { o.OnLoadProgress(0, 0); });

    script.Close();
    if (!endedAtEOF)
        Notify([](CWorldObserver& o) { o.OnStatusText("World Load Fail (No EOF)"); });
    Notify([endedAtEOF](CWorldObserver& o) { o.OnWorldScriptLoaded(endedAtEOF); });
    return endedAtEOF;
}

void CWorldModel::ReadWorldSections(CScript& script, CWorldScriptPart& part, bool inOrder,
                                    const std::atomic<bool>* abandon)
{
    for (;;) {
        if (!script.SeekNextSection()) {
            if (CompareNoCase(script.GetKey(), "EOF") == 0)
                part.SetStop(CWorldScriptPart::END_HEADER);
            else if (inOrder || part.GetEnd() == m_lFileLength)
                part.SetStop(CWorldScriptPart::END_OF_FILE);
            else
                part.SetStop(CWorldScriptPart::NEXT_PART);
            return;
        }
        if (!inOrder && abandon->load(std::memory_order_relaxed))
            return;
        if (inOrder)
            ReportProgress(script);
        else
            part.AddSection(script.GetPosition());
        bool isChar;
        if (!IsWorldObjectSection(script.GetKey(), isChar))
            continue;
        const int line = script.GetLineNumber();
        auto id = static_cast<uint16_t>(CObjBase::ReadNumber(script.GetArgs()));
        if (part.GetStop() == CWorldScriptPart::NEEDS_IN_ORDER)
            return;
        CObjBase* object = isChar ? static_cast<CObjBase*>(new CChar(id)) : new CItem(id);
        object->LoadSection(script);
        if (part.GetStop() == CWorldScriptPart::NEEDS_IN_ORDER) {
            delete object;
            return;
        }
        if (object->GetParent() != nullptr) { // in a container
            part.m_contained.push_back({static_cast<const CItem*>(object), line});
        } else if (object->GetTopPoint().IsValid()) {
            part.m_placed.push_back(object);
        } else {
            part.m_dropped.push_back(MakeDropped(CDroppedObject::OFF_MAP, *object, isChar, line));
            delete object;
        }
    }
}

bool CWorldModel::ReadWorldScriptInParts(CScript& script,
                                         std::vector<std::unique_ptr<CWorldScriptPart>>& parts)
{
    // A part is large enough that starting a thread for it costs nothing beside reading it, and
    // small enough that the threads share the work well on a busy machine; it is held in 32 bits.
    const int64_t minPartBytes = m_lMinPartBytes > 0 ? m_lMinPartBytes : int64_t(1) << 20;
    constexpr int64_t MAX_PART_BYTES = int64_t(1) << 30;
    constexpr int PARTS_PER_THREAD = 4;
    const uint8_t* data = script.GetMappedData();
    const int64_t size = script.GetMappedSize();
    const int threads = m_iWorldLoadThreads > 0
                            ? m_iWorldLoadThreads
                            : int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (data == nullptr || threads < 2 || size < 2 * minPartBytes)
        return false;

    // The parts begin at headers at the start of a line, where reading in order starts a line too.
    int64_t wanted = std::max<int64_t>({threads * PARTS_PER_THREAD, size / MAX_PART_BYTES + 1, 2});
    wanted = std::min(wanted, size / minPartBytes);
    int64_t begin = 0;
    for (int64_t i = 1; i < wanted; ++i) {
        int64_t end = -1;
        for (int64_t from = std::max(size * i / wanted, begin + 1) - 1; from < size;) {
            const void* lineEnd = std::memchr(data + from, '\n', size_t(size - from));
            if (lineEnd == nullptr)
                break;
            int64_t at = static_cast<const uint8_t*>(lineEnd) - data + 1;
            if (at < size && data[at] == '[') {
                end = at;
                break;
            }
            from = at;
        }
        if (end < 0)
            break;
        parts.push_back(std::make_unique<CWorldScriptPart>(begin, end));
        begin = end;
    }
    parts.push_back(std::make_unique<CWorldScriptPart>(begin, size));
    ReleasePages(data, size, 0, size); // what the search for the parts' starts looked at
    for (const auto& part : parts) {
        if (part->GetEnd() - part->GetBegin() > MAX_PART_BYTES)
            return false; // a script of a few giant sections
    }
    if (parts.size() < 2)
        return false;

    std::atomic<size_t> next{0};
    std::atomic<size_t> endPart{parts.size()}; // parts from here on lie after the script's end
    std::atomic<bool> abandon{false};
    // Each thread reads its parts from the script's one map, making its records in an arena of
    // its own; this one too.
    auto readParts = [&](CRecordPool::CArena* arena) {
        arena->Enter();
        try {
            CScript reader;
            for (size_t k; (k = next.fetch_add(1)) < endPart.load() && !abandon;) {
                CWorldScriptPart& part = *parts[k];
                if (!reader.ReadPartOf(script, part.GetBegin(), part.GetEnd(), 1)) {
                    abandon = true;
                    break;
                }
                CWorldScriptPart::SetCurrent(&part);
                ReadWorldSections(reader, part, false, &abandon);
                part.SetLineCount(reader.GetLineNumber());
                CWorldScriptPart::SetCurrent(nullptr);
                ReleasePages(data, size, part.GetBegin(), part.GetEnd());
                // A file shortened under the map is read again in order, where its end shows.
                if (part.GetStop() == CWorldScriptPart::NEEDS_IN_ORDER || script.GetMappedData() == nullptr)
                    abandon = true;
                // The script ends in this part: no later one need be read.
                size_t last = endPart.load();
                while (part.GetStop() != CWorldScriptPart::NEXT_PART && k + 1 < last &&
                       !endPart.compare_exchange_weak(last, k + 1)) {
                }
            }
        } catch (...) {
            CWorldScriptPart::SetCurrent(nullptr);
            abandon = true;
        }
        arena->Leave();
    };
    const int helpers = std::min(threads, int(parts.size())) - 1;
    std::vector<std::unique_ptr<CRecordPool::CArena>> arenas;
    std::vector<std::thread> workers;
    {
        CPartLog partLog;
        try {
            for (int i = 0; i <= helpers; ++i)
                arenas.push_back(std::make_unique<CRecordPool::CArena>());
            for (int i = 1; i <= helpers; ++i)
                workers.emplace_back(readParts, arenas[size_t(i)].get());
        } catch (...) {
            abandon = true;
        }
        if (!arenas.empty())
            readParts(arenas[0].get());
        for (std::thread& worker : workers)
            worker.join();
    }
    // The records made in the arenas are freed in the shared storage from now on.
    for (const auto& arena : arenas)
        arena->GiveToShared();
    if (abandon) {
        parts.clear();
        return false;
    }
    parts.resize(endPart);
    return true;
}

void CWorldModel::TakeWorldScriptPart(CWorldScriptPart& part, int64_t& lineBase,
                                      std::vector<CContainedItem>& contained)
{
    // Sections read in order reported their progress and logged at once: they are not kept.
    const std::vector<CWorldScriptPart::LoggedLine>& logged = part.GetLogged();
    auto line = logged.begin();
    for (size_t section = 0; section < part.GetSectionCount(); ++section) {
        if ((++m_iSectionsRead & (PROGRESS_EVERY - 1)) == 0) {
            int64_t position = part.GetSectionEnd(section);
            int64_t length = m_lFileLength;
            Notify([position, length](CWorldObserver& o) { o.OnLoadProgress(position, length); });
        }
        for (; line != logged.end() && line->section == section; ++line)
            g_pLog->OutputText(line->level, line->text.c_str());
    }
    part.ReleaseSections();

    // At the head of its list, as PlaceInSector puts it; the back links follow at the end.
    for (CGObListRec* object : part.m_placed)
        static_cast<CObjBase*>(object)->GetSectorList().PushHeadForward(object);
    if (m_PlacedObjects.empty() && m_PlacedObjects.capacity() < part.m_placed.size())
        m_PlacedObjects.swap(part.m_placed);
    else
        m_PlacedObjects.insert(m_PlacedObjects.end(), part.m_placed.begin(), part.m_placed.end());
    std::vector<CGObListRec*>().swap(part.m_placed);

    for (const CWorldScriptPart::ContainedItem& item : part.m_contained)
        contained.push_back({item.item, int(item.line + lineBase)});
    for (CDroppedObject& dropped : part.m_dropped) {
        dropped.line += int(lineBase);
        m_DroppedObjects.push_back(std::move(dropped));
    }
    if (part.GetStop() == CWorldScriptPart::NEXT_PART)
        lineBase += part.GetLineCount();
}

void CWorldModel::FindMissingContainers(const std::vector<CContainedItem>& contained)
{
    // The containers named go into a table; every object read then marks the one it is. A world
    // save holds items in containers by the hundred thousand, so the table is found at once, not
    // searched. A container off the map counts as read: it is reported itself.
    size_t count = 0;
    for (const CContainedItem& entry : contained)
        count += entry.item->GetContainer() != UID_UNSET ? 1 : 0;
    if (count == 0)
        return;
    CSerialTable named(count);
    for (const CContainedItem& entry : contained) {
        if (entry.item->GetContainer() != UID_UNSET)
            named.Add(SerialKey(entry.item->GetContainer()));
    }
    auto mark = [&](uint32_t uid) {
        if (uid != UID_UNSET)
            named.Mark(SerialKey(uid));
    };
    for (const CGObListRec* placed : m_PlacedObjects)
        mark(static_cast<const CObjBaseTemplate*>(placed)->GetUID());
    for (const CContainedItem& entry : contained)
        mark(entry.item->GetUID());
    for (const CDroppedObject& dropped : m_DroppedObjects)
        mark(dropped.uid);

    for (const CContainedItem& entry : contained) {
        uint32_t container = entry.item->GetContainer();
        if (container == UID_UNSET || named.IsMarked(SerialKey(container)))
            continue;
        CDroppedObject dropped = MakeDropped(CDroppedObject::CONTAINER_MISSING, *entry.item, false, entry.line);
        dropped.container = container;
        m_DroppedObjects.push_back(std::move(dropped));
    }
    // In file order, the objects off the map among them.
    std::stable_sort(m_DroppedObjects.begin(), m_DroppedObjects.end(),
                     [](const CDroppedObject& a, const CDroppedObject& b) { return a.line < b.line; });
}

bool CWorldModel::SaveWorldScript(const char*) const
{
    return false;
}

CRegionLabel* CWorldModel::CreateNewRegion(uint32_t type, const CPointMap& selStart, const CPointMap& selEnd)
{
    auto* region = new CRegionLabel(type, type == REGTYPE_ROOM ? "New Room" : "New Area");
    CRectMap rect(selStart.x, selStart.y, selEnd.x, selEnd.y);
    rect.Normalize();
    region->AddRectChecked(rect);
    if (!region->LinkToWorld()) {
        delete region;
        return nullptr;
    }
    m_RegionList.InsertAfter(region, m_RegionList.GetTail());
    Notify([region](CWorldObserver& o) { o.OnRegionCreated(*region); });
    g_MapSettings.MapChanged = true;
    return region;
}

void CWorldModel::DeleteRegion(CRegionLabel* region)
{
    if (region == nullptr)
        return;
    Notify([region](CWorldObserver& o) { o.OnRegionDeleting(*region); });
    g_MapSettings.MapChanged = true;
    if (region->GetReadText())
        m_RetiredRegionTexts.push_back(region->GetReadText());
    delete region;
}

CTeleport* CWorldModel::CreateNewTeleport(const CPointMap& point)
{
    if (!point.IsValid())
        return nullptr;
    auto* teleport = new CTeleport(point);
    if (!teleport->LinkToWorld()) {
        delete teleport;
        return nullptr;
    }
    Notify([teleport](CWorldObserver& o) { o.OnTeleportCreated(*teleport); });
    g_MapSettings.MapChanged = true;
    return teleport;
}

void CWorldModel::DeleteTeleport(CTeleport* teleport)
{
    if (teleport == nullptr)
        return;
    Notify([teleport](CWorldObserver& o) { o.OnTeleportDeleting(*teleport); });
    // A teleporter held by no sector is not deleted: nothing owns it here.
    if (teleport->IsLinked()) {
        CObPointSortArray<CTeleport*>& teleports = GetSectorOf(*teleport).m_Teleports;
        teleports.DetachAt(teleports.FindExact(teleport->GetSortKey()));
        // Kept for its place in the script, should it come back.
        if (teleport->GetReadSection() >= 0)
            m_RetiredTeleports.emplace_back(teleport);
        else
            delete teleport;
    }
    g_MapSettings.MapChanged = true;
}

int CWorldModel::GetReadLineNumber(const CTeleport& teleport) const
{
    int section = teleport.GetReadSection();
    int line = teleport.GetReadLine();
    if (section < 0 || section >= m_ListSections.GetCount())
        return -1;
    const CRecordText& text = m_ListSections[section]->GetText();
    return line >= 0 && line < text.GetLineCount() ? text.GetLine(line).number : -1;
}
