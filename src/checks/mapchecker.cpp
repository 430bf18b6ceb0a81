/*
 * Looks for mistakes in a world's regions, teleporters, moongates, locations and unplaced objects,
 * and returns them as a list of CProblem. CheckAll first rebuilds the name indexes, then checks
 * regions and teleporters in runs that may share threads, then does the rest one after another.
 * The duplicate-name checks take their counts from those indexes, so they need PrepareIndexes to
 * have run. After a single edit, AffectedByRegion and AffectedByTeleport bring the indexes up to
 * date and name the records whose findings may have changed. Tests of water and standing room read
 * the client's map and tile data, and run only when client files are in use.
 */
#include "checks/mapchecker.h"

#include "clientdata/mapblockcache.h"
#include "clientdata/tileitemtype.h"
#include "clientdata/tileterraintype.h"
#include "clientdata/vornmapblock.h"
#include "foundation/cvornerror.h"
#include "foundation/mapconst.h"
#include "foundation/textutil.h"
#include "script/cscript.h"
#include "world/clocationlabel.h"
#include "world/cmoongate.h"
#include "world/cobjbasetemplate.h"
#include "world/cregiongroup.h"
#include "world/cregionlabel.h"
#include "world/cregiontext.h"
#include "world/cscriptcomposer.h"
#include "world/cteleport.h"
#include "world/cworldmodel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

// Tile data flags the checks read.
constexpr uint64_t TILE_IMPASSABLE = 0x40;
constexpr uint64_t TILE_WET = 0x80;
constexpr uint64_t TILE_SURFACE = 0x200;
constexpr uint64_t TILE_BRIDGE = 0x400;

// How far above or below its height a walker finds a place to stand.
constexpr int STAND_REACH = 16;

constexpr uint32_t ALL_RULE_FLAGS = REGFLAG_NOMAGIC | REGFLAG_NORECALLIN | REGFLAG_NORECALLOUT | REGFLAG_NOGATE |
                                    REGFLAG_NOTELEPORT | REGFLAG_NOMAGICDAMAGE | REGFLAG_KEPT | REGFLAG_NOBUILD |
                                    REGFLAG_ANNOUNCE | REGFLAG_INSTALOGOUT | REGFLAG_UNDERGROUND |
                                    REGFLAG_NODECAY | REGFLAG_SAFE | REGFLAG_GUARDED | REGFLAG_NOPVP |
                                    REGFLAG_ARENA;
// Stops the build when the list above and KNOWN_FLAGS part ways; CheckRegion reports the bits
// outside KNOWN_FLAGS as naming no rule, so both must hold the same set.
static_assert(ALL_RULE_FLAGS == CMapChecker::KNOWN_FLAGS);

std::string Lower(const char* text)
{
    // A null pointer counts as an empty text. The cast to unsigned char in the loop is needed
    // because std::tolower is undefined for the negative values a plain char can have.
    std::string lower(text ? text : "");
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string Quoted(const char* name)
{
    return std::string("'") + name + "'";
}

std::string RectText(const CGRect& rect)
{
    return rect.FormatText();
}

bool OnMap(const CGRect& rect)
{
    // Right and bottom may equal the map size because they are exclusive edges: a rectangle that
    // ends at MAP_SIZE_X still has its last column on the map.
    return rect.left >= 0 && rect.top >= 0 && rect.right <= MAP_SIZE_X && rect.bottom <= MAP_SIZE_Y;
}

std::string_view TrimmedText(std::string_view text)
{
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    // For "  12,34 " first is 2 and last is 6, so 5 characters are kept. A blank text gives npos,
    // which must be caught before substr, since substr throws on a start beyond the end.
    return first == std::string_view::npos ? std::string_view() : text.substr(first, last + 1 - first);
}

// What is wrong with a point text whose numbers do not fit their places: the server keeps their
// low bits, so the point lands somewhere else (70000 is read as 4464). Empty when they all fit;
// else the message, which starts with `label` and the text.
std::string WrappedPointMessage(const char* label, std::string_view text)
{
    unsigned fields = CPointBase::FindFieldsOutOfRange(text);
    if (fields == 0)
        return {};
    text = TrimmedText(text);
    // ParseText gets a buffer of its own that is writable and ends in a null, neither of which a
    // string_view promises. The caller's text also stays whole for the message.
    std::string copy(text);
    CPointMap read;
    read.ParseText(copy.data());
    static constexpr std::pair<unsigned, const char*> NAMES[] = {{CPointBase::FIELD_X, "x"},
                                                                 {CPointBase::FIELD_Y, "y"},
                                                                 {CPointBase::FIELD_Z, "z"},
                                                                 {CPointBase::FIELD_MAP, "the map plane"}};
    std::vector<const char*> names;
    for (const auto& [field, name] : NAMES)
        if ((fields & field) != 0)
            names.push_back(name);
    std::string list;
    // Joins the names as a sentence would: x and y give "x and y", while x, y and z give "x, y and
    // z".
    for (size_t i = 0; i < names.size(); ++i)
        list += std::string(i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return label + std::string(text) + " is read as " + read.FormatText() + ": " + list +
           (names.size() == 1 ? " is" : " are") + " out of range";
}

// The key and value of a key line of a record's text, split as the loader splits it.
std::pair<std::string, std::string> SplitTextLine(std::string_view text)
{
    // The split works on a private copy. The returned strings are built before that copy goes out
    // of scope, so they stay good even where key and args point into it.
    std::string copy(text);
    char* key;
    char* args;
    CScript::SplitKey(copy.data(), key, args);
    return {key, args};
}

std::string SectionOf(const CRegionLabel& region)
{
    return std::string(region.IsRoom() ? "ROOM " : "AREA ") + region.GetName();
}

int LineOf(const CRegionLabel& region)
{
    // The line of the section header, or -1 for a region that has no read text. Findings about one
    // particular line overwrite this with that line's own number.
    const auto& text = region.GetReadText();
    return text ? text->GetText().GetHeaderLineNumber() : -1;
}

std::string AreaKey(const CRegionLabel& region)
{
    const CRegionGroup* group = region.GetGroup();
    // The line break keeps group "a" with name "bc" apart from group "ab" with name "c". It also
    // means the key of an area is never empty, so IndexRegion can use an empty key to mark a room.
    return Lower(group ? group->GetName().GetPtr() : "") + '\n' + Lower(region.GetName());
}

// A point for a problem about a rectangle: its top-left cell, on the region's plane.
CPointMap CornerOf(const CGRect& rect, const CRegionLabel& region)
{
    // Clamping comes before the narrowing to 16 bits, so a rectangle that starts off the map still
    // gives a cell on it: a left edge of -5 becomes 0.
    CPointMap corner(static_cast<int16_t>(std::clamp(rect.left, 0, MAP_SIZE_X - 1)),
                     static_cast<int16_t>(std::clamp(rect.top, 0, MAP_SIZE_Y - 1)));
    corner.map = region.GetPoint().map;
    return corner;
}

} // namespace

CMapChecker::CMapChecker(const CWorldModel& world, bool useClientFiles)
    : m_world(world), m_useClientFiles(useClientFiles)
{
}

namespace {

// The problem keeps the bare pointer and does not own the object, so that pointer is of use only
// as long as the object lives.
CProblem NewProblem(ProblemSeverity severity, const char* kind, const CPointMap& where, std::string message,
                    std::string section, int line, ProblemSubject subject, const void* object)
{
    CProblem problem;
    problem.severity = severity;
    problem.kind = kind;
    problem.where = where;
    problem.message = std::move(message);
    problem.section = std::move(section);
    problem.line = line;
    problem.subject = subject;
    problem.object = object;
    return problem;
}

} // namespace

CProblem CMapChecker::Make(ProblemSeverity severity, const char* kind, const CPointMap& where, std::string message,
                           const CRegionLabel& region) const
{
    return NewProblem(severity, kind, where, std::move(message), SectionOf(region), LineOf(region),
                      ProblemSubject::Region, &region);
}

CProblem CMapChecker::Make(ProblemSeverity severity, const char* kind, const CPointMap& where, std::string message,
                           const CTeleport& teleport) const
{
    return NewProblem(severity, kind, where, std::move(message), "TELEPORTERS", m_world.GetReadLineNumber(teleport),
                      ProblemSubject::Teleport, &teleport);
}

// Adds the region under its present names. Nothing old is taken out here, so a region that is
// already indexed must be dropped first, as AffectedByRegion does; otherwise it would be listed
// twice and counted as its own duplicate.
void CMapChecker::IndexRegion(const CRegionLabel& region)
{
    // The keys are kept as they were indexed. Once the region has been renamed, this copy is the
    // one way left to find its old entries.
    CRegionKeys& keys = m_regionKeys[&region];
    keys.defName = region.GetDefName().IsEmpty() ? std::string() : Lower(region.GetDefName());
    keys.area = region.IsRoom() ? std::string() : AreaKey(region);
    // Empty keys stay out of the index; otherwise the regions without a DEFNAME would all count as
    // duplicates of one another.
    if (!keys.defName.empty())
        m_defNames[keys.defName].push_back(&region);
    if (!keys.area.empty())
        m_areaNames[keys.area].push_back(&region);
    if (!region.IsLinked())
        m_unlinked.push_back(&region);
}

// Rebuilds the name indexes from the world as it stands. The teleporter index is only emptied and
// marked as not ready: CheckAll does not need it, and AffectedByTeleport builds it when first
// called.
void CMapChecker::PrepareIndexes()
{
    m_defNames.clear();
    m_areaNames.clear();
    m_regionKeys.clear();
    m_unlinked.clear();
    m_gateNames.clear();
    m_locationNames.clear();
    m_teleportIndexReady = false;
    m_byDest.clear();
    m_teleportEnds.clear();
    for (const CRegionLabel* region = m_world.GetRegionHead(); region; region = region->GetNext())
        IndexRegion(*region);
    // Moongates and locations are held as plain counts per lower-case name, so "Gate" and "GATE"
    // together give 2. Unlike the region index, this does not tell which objects share the name.
    for (const CMoonGate* gate : m_world.m_MoonGates)
        ++m_gateNames[Lower(gate->GetName())];
    for (const CLocationLabel* location = m_world.GetLocationHead(); location; location = location->GetNext())
        ++m_locationNames[Lower(location->GetDescription())];
}

// Moves the region from its old index entries to its new ones and collects the regions whose
// findings may differ now. For a change, the region must already carry its new names. For a
// deletion, only its address is used and it is left out of the answer.
void CMapChecker::AffectedByRegion(const CRegionLabel& region, bool deleting, std::vector<const CRegionLabel*>& out)
{
    std::set<const CRegionLabel*> affected;
    auto drop = [&](std::unordered_map<std::string, CRegionList>& index, const std::string& key) {
        auto found = index.find(key);
        if (key.empty() || found == index.end())
            return;
        // The region itself goes first, so that only those left under the old name are collected.
        // If three regions share a DEFNAME and one is renamed, the other two must be checked
        // again, since their count falls from 3 to 2.
        std::erase(found->second, &region);
        affected.insert(found->second.begin(), found->second.end());
        if (found->second.empty())
            index.erase(found);
    };
    if (auto held = m_regionKeys.find(&region); held != m_regionKeys.end()) {
        drop(m_defNames, held->second.defName);
        drop(m_areaNames, held->second.area);
        // Erased only after both drops, because they are passed references to the strings inside
        // this entry.
        m_regionKeys.erase(held);
    }
    std::erase(m_unlinked, &region);
    if (!deleting) {
        IndexRegion(region);
        const CRegionKeys& keys = m_regionKeys[&region];
        // The new names matter as much as the old: regions that already bear the name just taken
        // now have one more duplicate. The address of the key tells which of the two indexes to
        // search.
        for (const std::string* key : {&keys.defName, &keys.area}) {
            auto& index = key == &keys.defName ? m_defNames : m_areaNames;
            if (auto found = index.find(*key); !key->empty() && found != index.end())
                affected.insert(found->second.begin(), found->second.end());
        }
        affected.insert(&region);
    }
    // Unlinked regions join each answer, whichever region was edited. Whether they are reported as
    // a conflict depends on the rectangles, plane and name of another region, and the edit may
    // have changed just that one.
    affected.insert(m_unlinked.begin(), m_unlinked.end());
    // The set leaves out repeats but sorts by address, so callers can't rely on the order of the
    // result.
    out.assign(affected.begin(), affected.end());
}

namespace {

uint32_t CellKey(const CPointMap& point)
{
    // Puts x in the low half and y in the high half: x 1 and y 2 give 0x00020001. Going through
    // uint16_t keeps the sign bits of a negative x out of the half that holds y. The map plane is
    // not part of the key, so cells with the same x and y on two planes share one.
    return uint32_t(uint16_t(point.x)) | (uint32_t(uint16_t(point.y)) << 16);
}

} // namespace

// Files the teleporter under the cell it leads to, which lets AffectedByTeleport walk chains
// backwards. Both ends are remembered as indexed, so the entry can still be found after the
// teleporter has been moved.
void CMapChecker::IndexTeleport(const CTeleport& teleport)
{
    CTeleportEnds ends{CellKey(teleport.GetSource()), CellKey(teleport.GetDest())};
    m_teleportEnds[&teleport] = ends;
    m_byDest[ends.dest].push_back(&teleport);
}

void CMapChecker::PrepareTeleportIndex()
{
    for (int sector = 0; sector < SECTOR_QTY; ++sector)
        for (const CTeleport* teleport : m_world.GetSector(sector).m_Teleports)
            IndexTeleport(*teleport);
    m_teleportIndexReady = true;
}

// Brings the teleporter index up to date for one edit and collects the teleporters whose chain or
// loop findings may have changed. The source is read even for a deletion, so the object must still
// exist when this is called.
void CMapChecker::AffectedByTeleport(const CTeleport& teleport, bool deleting, std::vector<const CTeleport*>& out)
{
    if (!m_teleportIndexReady)
        PrepareTeleportIndex();
    // The cells whose arrivals change: the teleporter's source before and after the edit.
    std::vector<uint32_t> cells{CellKey(teleport.GetSource())};
    if (auto held = m_teleportEnds.find(&teleport); held != m_teleportEnds.end()) {
        // The old source counts too: teleporters that led onto it may no longer be part of a
        // chain.
        cells.push_back(held->second.source);
        auto& arrivals = m_byDest[held->second.dest];
        std::erase(arrivals, &teleport);
        if (arrivals.empty())
            m_byDest.erase(held->second.dest);
        m_teleportEnds.erase(held);
    }
    if (!deleting)
        IndexTeleport(teleport);
    // Every teleporter whose walk passes through the source leads onto it, or onto the source of
    // one that does.
    std::set<const CTeleport*> affected;
    if (!deleting)
        affected.insert(&teleport);
    // The list grows while it is walked, hence the index rather than iterators. Say A leads onto
    // the source of B, and B onto that of C. An edit of C finds B through C's source, appends B's
    // source, and then finds A. A teleporter is followed only when newly inserted, so a loop ends
    // the search.
    for (size_t i = 0; i < cells.size(); ++i) {
        auto found = m_byDest.find(cells[i]);
        if (found == m_byDest.end())
            continue;
        for (const CTeleport* arriving : found->second) {
            if (arriving != &teleport && affected.insert(arriving).second)
                cells.push_back(CellKey(arriving->GetSource()));
        }
    }
    out.assign(affected.begin(), affected.end());
}

std::vector<CProblem> CMapChecker::CheckAll()
{
    PrepareIndexes();
    // Regions and teleporters are checked in runs on the threads that compose the saves: the
    // checks only read the world and the indexes. The cells under them are read through one cache, so with the
    // client files the runs are all checked here.
    constexpr size_t REGIONS_A_RUN = 512;
    constexpr int SECTORS_A_RUN = 128;
    std::vector<const CRegionLabel*> regions;
    for (const CRegionLabel* region = m_world.GetRegionHead(); region; region = region->GetNext())
        regions.push_back(region);
    // Rounds up, so that a last partial run is not lost: 513 regions make 2 runs, and none make 0.
    const int regionRuns = int((regions.size() + REGIONS_A_RUN - 1) / REGIONS_A_RUN);
    const int sectorRuns = (SECTOR_QTY + SECTORS_A_RUN - 1) / SECTORS_A_RUN;
    // Each run writes to a list of its own, so the threads need no lock for their results. Joining
    // the lists in run order then gives the same order of problems, whichever thread finishes
    // first.
    std::vector<std::vector<CProblem>> runs(size_t(regionRuns + sectorRuns));
    auto checkRun = [&](int run) {
        std::vector<CProblem>& out = runs[size_t(run)];
        if (run < regionRuns) {
            size_t first = size_t(run) * REGIONS_A_RUN;
            for (size_t i = first; i < std::min(regions.size(), first + REGIONS_A_RUN); ++i)
                CheckRegion(*regions[i], out);
            return;
        }
        // Runs after the regions' are teleporter runs and count sectors from 0 again: run
        // regionRuns + 1 starts at sector 128.
        int first = (run - regionRuns) * SECTORS_A_RUN;
        for (int sector = first; sector < std::min(SECTOR_QTY, first + SECTORS_A_RUN); ++sector)
            for (const CTeleport* teleport : m_world.GetSector(sector).m_Teleports)
                CheckTeleport(*teleport, out);
    };
    // The flag cache is a further reason for one thread: GetItemFlags and GetTerrainFlags add to
    // m_flagCache without a lock, although they are const.
    if (m_useClientFiles) {
        for (int run = 0; run < int(runs.size()); ++run)
            checkRun(run);
    } else {
        CScriptComposer().ForEach(runs.size(), [&](size_t run) { checkRun(int(run)); });
    }
    std::vector<CProblem> problems;
    // Needs the runs to be finished, as their lists are emptied by moving the problems out.
    for (std::vector<CProblem>& run : runs)
        problems.insert(problems.end(), std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
    CheckRefusedTeleportLines(problems);
    for (const CMoonGate* gate : m_world.m_MoonGates)
        CheckMoonGate(*gate, problems);
    CheckMoonGateLines(problems);
    for (const CLocationLabel* location = m_world.GetLocationHead(); location; location = location->GetNext())
        CheckLocation(*location, problems);
    CheckWorldObjects(problems);
    return problems;
}

// Judges the rectangles first, then the text as read, then placing, point, flags, class and names.
// It only reads the indexes, so several threads may run it at once for different regions, provided
// nobody edits the world or the indexes meanwhile.
void CMapChecker::CheckRegion(const CRegionLabel& region, std::vector<CProblem>& out) const
{
    const CPointMap& point = region.GetPoint();
    const int rects = region.GetRectCount();
    // Becomes true with the first rectangle that is not empty. It later decides how an unlinked
    // region is described, and whether testing the point against the rectangles makes sense.
    bool usable = false;
    for (int i = 0; i < rects; ++i) {
        const CGRect& rect = region.GetRect(i);
        if (!rect.IsValid()) {
            out.push_back(Make(ProblemSeverity::Warning, "rect-empty", CornerOf(rect, region),
                               "rectangle " + RectText(rect) + " is empty", region));
            continue;
        }
        usable = true;
        if (!OnMap(rect))
            out.push_back(Make(ProblemSeverity::Warning, "rect-off-map", CornerOf(rect, region),
                               "rectangle " + RectText(rect) + " reaches off the map", region));
        for (int j = 0; j < rects; ++j) {
            const CGRect& other = region.GetRect(j);
            // Of two equal rectangles only the later one is reported.
            if (j != i && other.IsValid() && other.ContainsRect(rect) && (other != rect || j < i)) {
                out.push_back(Make(ProblemSeverity::Warning, "rect-contained", CornerOf(rect, region),
                                   "rectangle " + RectText(rect) + " lies inside rectangle " + RectText(other) +
                                       " of the same region",
                                   region));
                // One containing rectangle is enough; without this, a rectangle inside three
                // others would be reported three times.
                break;
            }
        }
    }

    // A RECT line inside an earlier rectangle is dropped when read: only its text tells of it.
    if (const auto& read = region.GetReadText()) {
        const CRecordText& text = read->GetText();
        for (int i = 0; i < text.GetLineCount(); ++i) {
            const CRecordText::CLine& line = text.GetLine(i);
            if (line.part == RP_POINT) {
                auto [key, value] = SplitTextLine(text.GetText(line));
                std::string message = CompareNoCase(key.c_str(), "P") == 0 ? WrappedPointMessage("P=", value) : "";
                if (!message.empty()) {
                    CProblem problem = Make(ProblemSeverity::Error, "point-wraps", point, message, region);
                    // Make gives the line of the section header; the finding should lead to the P
                    // line itself.
                    problem.line = line.number;
                    out.push_back(std::move(problem));
                }
            }
            if (line.part != RP_RECT)
                continue;
            std::string value(text.GetText(line));
            // Finds where the key ends: in "RECT=1,2,3,4" the separator is at 4 and the numbers
            // are read from 5 on. Lines that do not give four numbers, or give an empty rectangle,
            // are passed over.
            size_t equals = value.find_first_of("= \t,");
            CGRect rect;
            if (equals == std::string::npos || rect.ParseText(value.c_str() + equals + 1) != 4 || !rect.IsValid())
                continue;
            bool held = false;
            const CGRect* container = nullptr;
            for (int j = 0; j < rects && !held; ++j) {
                held = region.GetRect(j) == rect;
                if (container == nullptr && region.GetRect(j).ContainsRect(rect))
                    container = &region.GetRect(j);
            }
            if (!held && container != nullptr) {
                CProblem problem = Make(ProblemSeverity::Warning, "rect-contained", CornerOf(rect, region),
                                        "rectangle " + RectText(rect) + " lies inside rectangle " +
                                            RectText(*container) + " of the same region and is dropped",
                                        region);
                problem.line = line.number;
                out.push_back(std::move(problem));
            }
        }
    }

    if (!region.IsLinked()) {
        const CRegionBase* copy = nullptr;
        if (usable) {
            // The linking refused it: it has the rectangles of a region on its plane.
            const CGRect& first = region.GetRect(0);
            CPointMap at = CornerOf(first, region);
            // Only the sector under the corner of the first rectangle is searched, since a region
            // with the same rectangles covers that corner as well.
            const CWorldSector& sector = m_world.GetSector(at.GetSectorIndex());
            for (int i = 0; i < sector.GetRegionCount() && copy == nullptr; ++i) {
                const CRegionBase* held = sector.GetRegion(i);
                if (held != &region && held->SameRects(region) && held->SharesMapPlane(region))
                    copy = held;
            }
        }
        if (copy != nullptr)
            out.push_back(Make(ProblemSeverity::Error, "region-conflict", CornerOf(region.GetRect(0), region),
                               "region has the rectangles of " + Quoted(copy->GetName()) +
                                   " on its map plane; the server uses only one of them",
                               region));
        else
            out.push_back(Make(ProblemSeverity::Error, usable ? "region-unlinked" : "region-no-rect", point,
                               usable ? "region could not be placed on the map" : "region has no usable rectangle",
                               region));
    }

    // Skipped when there is no usable rectangle: the point would lie outside in any case, and the
    // real cause has its own finding.
    if (point.IsValid() && usable && !region.ContainsPoint(point))
        out.push_back(Make(ProblemSeverity::Warning, "point-outside", point,
                           "point P lies outside every rectangle of the region", region));
    if ((region.GetFlags() & ~KNOWN_FLAGS) != 0) {
        char bits[32];
        // Written in hexadecimal with a leading 0, the way serials are written below: leftover
        // bits of 0x300 appear as "0300".
        std::snprintf(bits, sizeof bits, "0%x", region.GetFlags() & ~KNOWN_FLAGS);
        out.push_back(Make(ProblemSeverity::Warning, "flags-unknown", point,
                           std::string("FLAGS has bits that name no rule (") + bits + ")", region));
    }
    if (region.GetClass() < 0 || region.GetClass() >= REGION_CLASS_QTY)
        out.push_back(Make(ProblemSeverity::Warning, "class-out-of-range", point,
                           "CLASS " + std::to_string(region.GetClass()) + " names no class (0 to " +
                               std::to_string(REGION_CLASS_QTY - 1) + ")",
                           region));
    if (!region.GetDefName().IsEmpty()) {
        // Uses find rather than the index operator, which would insert a missing name into a map
        // that other threads are reading. The region is listed under its own name too, so only a
        // count above 1 means a duplicate.
        auto found = m_defNames.find(Lower(region.GetDefName()));
        if (found != m_defNames.end() && found->second.size() > 1)
            out.push_back(Make(ProblemSeverity::Error, "defname-duplicate", point,
                               "DEFNAME " + std::string(region.GetDefName().GetPtr()) + " is used by " +
                                   std::to_string(found->second.size()) + " regions",
                               region));
    }
    // Rooms are exempt and may share a name. Areas clash only within one group, because the key
    // holds the group's name as well.
    if (!region.IsRoom()) {
        auto found = m_areaNames.find(AreaKey(region));
        if (found != m_areaNames.end() && found->second.size() > 1)
            out.push_back(Make(ProblemSeverity::Warning, "area-name-duplicate", point,
                               std::to_string(found->second.size()) + " areas of this group are named " +
                                   Quoted(region.GetName()),
                               region));
    }
}

// Checks the points as written, then follows the destination. A teleporter onto its own cell, or
// one that leads to another teleporter, returns early, so the test for standing room is made only
// where the walk really ends.
void CMapChecker::CheckTeleport(const CTeleport& teleport, std::vector<CProblem>& out) const
{
    const CPointMap& source = teleport.GetSource();
    const CPointMap& dest = teleport.GetDest();
    int section = teleport.GetReadSection();
    int index = teleport.GetReadLine();
    const CRecordText* read = section >= 0 && section < m_world.GetListSectionCount()
                                  ? &m_world.GetListSection(section).GetText()
                                  : nullptr;
    // The text is looked at only while the teleporter is as read; after an edit it no longer tells
    // where the teleporter leads. The index checks guard against a teleporter with no line in a
    // list section.
    if (teleport.IsAsRead() && read != nullptr && index >= 0 && index < read->GetLineCount()) {
        // "source=destination=name": the two points are the texts before the first two "=".
        std::string_view rest = read->GetText(read->GetLine(index));
        // Each pass takes the text up to the next "=" and cuts it off. "70000,10=20,30=name" gives
        // "70000,10" as source and "20,30" as destination; the name is never reached.
        for (const char* end : {"source ", "destination "}) {
            size_t equals = rest.find('=');
            std::string message = WrappedPointMessage(end, rest.substr(0, equals));
            if (!message.empty())
                out.push_back(Make(ProblemSeverity::Error, "point-wraps", source, message, teleport));
            if (equals == std::string_view::npos)
                break;
            rest.remove_prefix(equals + 1);
        }
    }
    // Height is ignored: a destination that differs only in z is still the same cell. Returning
    // here keeps the case out of the chain walk, where it could be reported a second time as a
    // loop.
    if (source.x == dest.x && source.y == dest.y && source.map == dest.map) {
        out.push_back(Make(ProblemSeverity::Warning, "teleport-to-itself", source,
                           "teleporter sends a walker to its own cell", teleport));
        return;
    }
    // A chain: the destination is the source of another teleporter. Followed to its end, it may
    // come back: a loop, reported once, at its first member in sector order.
    const CTeleport* next = m_world.FindTeleport(dest);
    if (next != nullptr) {
        // Gives loop members a fixed order, by sector and then by sort key, so that each member
        // names the same one as first, wherever its own walk began.
        auto before = [](const CTeleport* a, const CTeleport* b) {
            int sa = a->GetSource().GetSectorIndex(), sb = b->GetSource().GetSectorIndex();
            return sa != sb ? sa < sb : a->GetSortKey() < b->GetSortKey();
        };
        std::set<const CTeleport*> seen{&teleport};
        const CTeleport* walk = next;
        const CTeleport* first = &teleport;
        // Stops at the end of the chain, or at the first teleporter met twice. Without the set, a
        // loop further on that does not include this teleporter would be walked for ever.
        while (walk != nullptr && seen.insert(walk).second) {
            if (before(walk, first))
                first = walk;
            walk = m_world.FindTeleport(walk->GetDest());
        }
        // Only a walk that returns to this very teleporter makes it part of a loop. With A to B, B
        // to C and C back to B, the walk from A stops at B, so A gets a chain warning. B and C
        // form a loop of 2, which is reported at one of them; the other reports nothing.
        if (walk != &teleport)
            out.push_back(Make(ProblemSeverity::Warning, "teleport-chain", source,
                               std::string("destination ") + dest.FormatText() +
                                   " is the source of another teleporter",
                               teleport));
        else if (first == &teleport)
            out.push_back(Make(ProblemSeverity::Error, "teleport-loop", source,
                               "teleporters form a loop of " + std::to_string(seen.size()) +
                                   ": a walker is sent on for ever",
                               teleport));
        return;
    }
    if (m_useClientFiles && !CanStandAt(dest))
        out.push_back(Make(ProblemSeverity::Error, "teleport-dest-blocked", source,
                           std::string("nothing can stand at the destination ") + dest.FormatText(), teleport));
}

// Hands over the lines of each list section with this name, as there may be several. A part below
// 0 selects all lines but the headers; otherwise the part must match exactly. The text comes as a
// copy of its own, so the callback may let a parser write into it.
template <class Take>
void CMapChecker::ForEachListLine(const char* name, int part, Take take) const
{
    for (int s = 0; s < m_world.GetListSectionCount(); ++s) {
        const CScriptSectionUnk& section = m_world.GetListSection(s);
        if (CompareNoCase(section.GetName(), name) != 0)
            continue;
        const CRecordText& text = section.GetText();
        for (int i = 0; i < text.GetLineCount(); ++i) {
            const CRecordText::CLine& line = text.GetLine(i);
            if (part < 0 ? line.part != CRecordText::PART_HEADER : line.part == part)
                take(line, std::string(text.GetText(line)));
        }
    }
}

// These lines were kept as text only, so no teleporter stands for them. Each is parsed anew, and
// the first test that fails gives the reason: source, then destination, then a source already
// taken. A line that passes all three is not reported.
void CMapChecker::CheckRefusedTeleportLines(std::vector<CProblem>& out) const
{
    ForEachListLine("TELEPORTERS", CRecordText::PART_KEPT, [&](const CRecordText::CLine& line, std::string copy) {
        CTeleport refused(copy.data());
        CProblem problem;
        problem.section = "TELEPORTERS";
        problem.line = line.number;
        problem.subject = ProblemSubject::Teleport;
        problem.severity = ProblemSeverity::Error;
        problem.where = refused.GetSource();
        if (!CTeleport::IsValidEnd(refused.GetSource())) {
            problem.kind = "teleport-source-off-map";
            problem.message = "teleporter line has no valid source: " + copy;
            // A source off the map is no place to go to, so the position is put back to the
            // default.
            problem.where = CPointMap();
        } else if (!CTeleport::IsValidEnd(refused.GetDest())) {
            problem.kind = "teleport-dest-off-map";
            problem.message = std::string("destination ") + refused.GetDest().FormatText() + " is off the map";
        } else if (const CTeleport* held = m_world.FindTeleport(refused.GetSource())) {
            problem.kind = "teleport-duplicate-source";
            problem.message = std::string("a second teleporter on this source (to ") +
                              refused.GetDest().FormatText() + "); the first, to " + held->GetDest().FormatText() +
                              ", is used";
            // Points to the teleporter in use, which belongs to the world; the one parsed here is
            // a local that ends with this call.
            problem.object = held;
        } else {
            return;
        }
        out.push_back(std::move(problem));
    });
}

void CMapChecker::CheckMoonGateLines(std::vector<CProblem>& out) const
{
    ForEachListLine("MOONGATES", -1, [&](const CRecordText::CLine& line, std::string copy) {
        char* parts[2];
        SplitArgs(copy.data(), parts, 2, "=");
        std::string message = parts[0] != nullptr ? WrappedPointMessage("moongate ", parts[0]) : "";
        if (message.empty())
            return;
        // Parsing wraps the numbers just as it did when the gate was read, so the gate is looked
        // up at the cell where it ended up, not the one that was written. WrappedPointMessage
        // worked on a copy, so the text is still whole here.
        CPointMap read;
        read.ParseText(parts[0]);
        out.push_back(NewProblem(ProblemSeverity::Error, "point-wraps", read, message, "MOONGATES", line.number,
                                 ProblemSubject::MoonGate, m_world.FindMoonGateAt(read)));
    });
}

void CMapChecker::CheckMoonGate(const CMoonGate& gate, std::vector<CProblem>& out) const
{
    auto make = [&](ProblemSeverity severity, const char* kind, std::string message) {
        out.push_back(NewProblem(severity, kind, gate.GetPoint(), std::move(message), "MOONGATES", -1,
                                 ProblemSubject::MoonGate, &gate));
    };
    // At most one finding about the place. Water is asked about before standing room, because wet
    // terrain offers no footing either and would otherwise be reported as merely blocked.
    if (!gate.GetPoint().IsValid())
        make(ProblemSeverity::Error, "moongate-off-map", "moongate " + Quoted(gate.GetName()) + " is off the map");
    else if (m_useClientFiles && IsWater(gate.GetPoint()))
        make(ProblemSeverity::Error, "moongate-in-water", "moongate " + Quoted(gate.GetName()) + " stands in water");
    else if (m_useClientFiles && !CanStandAt(gate.GetPoint()))
        make(ProblemSeverity::Error, "moongate-blocked", "nothing can stand at moongate " + Quoted(gate.GetName()));
    auto found = m_gateNames.find(Lower(gate.GetName()));
    if (!gate.GetName().IsEmpty() && found != m_gateNames.end() && found->second > 1)
        make(ProblemSeverity::Warning, "moongate-name-duplicate",
             std::to_string(found->second) + " moongates are named " + Quoted(gate.GetName()));
}

void CMapChecker::CheckLocation(const CLocationLabel& location, std::vector<CProblem>& out) const
{
    auto make = [&](ProblemSeverity severity, const char* kind, std::string message) {
        out.push_back(NewProblem(severity, kind, location.GetPoint(), std::move(message),
                                 std::string("LOCATION ") + location.GetDescription().GetPtr(),
                                 location.GetReadLineNumber(), ProblemSubject::Location, &location));
    };
    if (!location.GetPoint().IsValid())
        make(ProblemSeverity::Error, "location-off-map", "location is off the map");
    else if (m_useClientFiles && IsWater(location.GetPoint()))
        make(ProblemSeverity::Warning, "location-in-water", "location lies in water");
    else if (m_useClientFiles && !CanStandAt(location.GetPoint()))
        make(ProblemSeverity::Warning, "location-blocked", "nothing can stand at the location");
    if (const CRecordText* text = location.GetReadText()) {
        for (int i = 0; i < text->GetLineCount(); ++i) {
            const CRecordText::CLine& line = text->GetLine(i);
            if (line.part == CRecordText::PART_HEADER)
                continue;
            auto [key, value] = SplitTextLine(text->GetText(line));
            std::string message = CompareNoCase(key.c_str(), "POINT") == 0 ? WrappedPointMessage("POINT=", value) : "";
            if (!message.empty()) {
                make(ProblemSeverity::Error, "point-wraps", message);
                // The problem just added by make is the last in the list; its line changes from
                // that of the location to that of the POINT line.
                out.back().line = line.number;
            }
        }
    }
    auto found = m_locationNames.find(Lower(location.GetDescription()));
    if (!location.GetDescription().IsEmpty() && found != m_locationNames.end() && found->second > 1)
        make(ProblemSeverity::Warning, "location-name-duplicate",
             std::to_string(found->second) + " locations are named " + Quoted(location.GetDescription()));
}

namespace {

// A serial as the world script writes it: hexadecimal with a leading 0, the item bit kept.
std::string SerialText(uint32_t serial)
{
    char text[16];
    // The mask keeps the low 28 bits and the item bit and drops other high bits. A serial of
    // 0x1234 is written as "01234".
    std::snprintf(text, sizeof text, "0%x", serial & (UID_ITEM | 0x0FFFFFFF));
    return text;
}

} // namespace

// Turns the world's list of objects it could not place into problems, with one kind for a place
// off the map and one for a missing container. Neither sets a position to jump to, and a serial is
// given only when the object has one.
void CMapChecker::CheckWorldObjects(std::vector<CProblem>& out) const
{
    for (const CDroppedObject& dropped : m_world.GetDroppedObjects()) {
        std::string what = dropped.isChar ? "character" : "item";
        what += dropped.uid == UID_UNSET ? " without a serial" : " " + SerialText(dropped.uid);
        if (!dropped.name.empty())
            what += " " + Quoted(dropped.name.c_str());
        CProblem problem;
        problem.severity = ProblemSeverity::Error;
        problem.subject = ProblemSubject::WorldObject;
        problem.line = dropped.line;
        char section[32];
        std::snprintf(section, sizeof section, "%s 0%x", dropped.isChar ? "WORLDCHAR" : "WORLDITEM",
                      unsigned(dropped.id));
        problem.section = section;
        // The place an object has not is no place to go: none is given.
        if (dropped.reason == CDroppedObject::OFF_MAP) {
            problem.kind = "object-off-map";
            const CPointMap& point = dropped.point;
            problem.message = what + (point.x == -1 && point.y == -1
                                          ? " has no position and is not placed"
                                          : std::string(" lies off the map at ") + point.FormatText() +
                                                " and is not placed");
        } else {
            problem.kind = "container-missing";
            problem.message = what + " lies in container " + SerialText(dropped.container) +
                              ", which is no item or character of the world script";
        }
        out.push_back(std::move(problem));
    }
}

uint64_t CMapChecker::GetItemFlags(uint16_t id) const
{
    // Items and terrain share one cache, and the added bit keeps them apart: item 5 is stored
    // under 0x10005, terrain 5 under 5. A failed read is stored as 0 too, so a bad tile is not
    // read again for each cell that uses it.
    auto [entry, added] = m_flagCache.try_emplace(0x10000u | id, 0);
    if (added) {
        try {
            CTileItemType type;
            type.ReadInfo(id);
            entry->second = type.GetFlags();
        } catch (const CVornError&) {
            entry->second = 0; // a tile that cannot be read blocks nothing
        }
    }
    return entry->second;
}

uint64_t CMapChecker::GetTerrainFlags(uint16_t id) const
{
    auto [entry, added] = m_flagCache.try_emplace(id, 0);
    if (added) {
        try {
            CTileTerrainType type;
            type.ReadInfo(id);
            entry->second = type.GetFlags();
        } catch (const CVornError&) {
            // Terrain that cannot be read has no flags, so it counts as neither impassable nor
            // wet, and CanStandAt treats it as ordinary ground.
            entry->second = 0;
        }
    }
    return entry->second;
}

// Not cached, unlike the flags: each call reads the tile's data anew. A tile that cannot be read
// has height 0.
int CMapChecker::GetItemHeight(uint16_t id) const
{
    try {
        CTileItemType type;
        type.ReadInfo(id);
        return type.GetHeight();
    } catch (const CVornError&) {
        return 0;
    }
}

// Looks for one spot within STAND_REACH of the point's height, first on the terrain and then on
// top of the statics of the cell. Whatever can't be judged counts as standable, so missing client
// data never causes a finding.
bool CMapChecker::CanStandAt(const CPointMap& point) const
{
    if (!m_useClientFiles || !point.IsValid())
        return true;
    CVornMapBlock* block = GetMapBlock(point.x, point.y);
    if (block == nullptr)
        return true; // a block that cannot be read tells nothing
    // A block is 8 by 8 cells and its statics hold positions within the block: x 1443 is column 3.
    const int cx = point.x % 8, cy = point.y % 8;
    // A walker standing at `z` fills the heights from z to z + STAND_REACH: an impassable static
    // there (a wall, a tree trunk) leaves no room.
    auto roomAt = [&](int z) {
        for (int i = 0; i < block->GetStaticCount(); ++i) {
            CUOStaticItem item = block->GetStatic(i);
            if (item.m_x != cx || item.m_y != cy || (GetItemFlags(item.m_wTileID) & TILE_IMPASSABLE) == 0)
                continue;
            // A flat static counts as 1 high, so that it still takes up room. For z 0, a wall from
            // 0 to 20 blocks, and one that starts at 16 is just clear. One from -5 to 0 is clear
            // as well, because its top is where the walker's feet are.
            int top = item.m_z + std::max(GetItemHeight(item.m_wTileID), 1);
            if (item.m_z < z + STAND_REACH && top > z)
                return false;
        }
        return true;
    };
    const int terrainZ = block->GetTerrainZ(cx, cy);
    // The terrain must be dry, passable and near enough in height: with the point at z 10, ground
    // at 0 is within reach, while ground at 30 is not.
    if ((GetTerrainFlags(block->GetTerrainTile(cx, cy)) & (TILE_IMPASSABLE | TILE_WET)) == 0 &&
        std::abs(terrainZ - point.z) <= STAND_REACH && roomAt(terrainZ))
        return true;
    for (int i = 0; i < block->GetStaticCount(); ++i) {
        CUOStaticItem item = block->GetStatic(i);
        if (item.m_x != cx || item.m_y != cy)
            continue;
        uint64_t flags = GetItemFlags(item.m_wTileID);
        // Only a surface that is not impassable can carry a walker; other statics matter solely as
        // obstacles in roomAt.
        if ((flags & TILE_SURFACE) == 0 || (flags & TILE_IMPASSABLE) != 0)
            continue;
        const int height = GetItemHeight(item.m_wTileID);
        // On a bridge tile the walker stands at half its height: one at z 5 with height 10 puts
        // him at 10, where a plain surface would put him at 15.
        int top = item.m_z + ((flags & TILE_BRIDGE) ? height / 2 : height);
        if (std::abs(top - point.z) <= STAND_REACH && roomAt(top))
            return true;
    }
    return false;
}

// A cell is water when its terrain or a static on it is wet, unless a dry surface covers it. With
// no client files, an invalid point or an unreadable block the answer is false, so no water
// finding is made.
bool CMapChecker::IsWater(const CPointMap& point) const
{
    if (!m_useClientFiles || !point.IsValid())
        return false;
    CVornMapBlock* block = GetMapBlock(point.x, point.y);
    if (block == nullptr)
        return false;
    const int cx = point.x % 8, cy = point.y % 8;
    bool wet = (GetTerrainFlags(block->GetTerrainTile(cx, cy)) & TILE_WET) != 0;
    for (int i = 0; i < block->GetStaticCount(); ++i) {
        CUOStaticItem item = block->GetStatic(i);
        if (item.m_x != cx || item.m_y != cy)
            continue;
        uint64_t flags = GetItemFlags(item.m_wTileID);
        // Wet is tested before surface, so a static with both flags counts as water. A dry surface
        // settles the answer at once, whatever wet statics come before or after it in the block.
        if (flags & TILE_WET)
            wet = true;
        else if (flags & TILE_SURFACE)
            return false; // a bridge or a deck over the water
    }
    return wet;
}
