#include "world/cworldmodel.h"

#include "foundation/ceventlog.h"
#include "foundation/crectmap.h"
#include "foundation/textutil.h"
#include "script/cexpression.h"
#include "script/cscript.h"
#include "world/cchar.h"
#include "world/citem.h"
#include "world/ckeywordtable.h"
#include "world/clocationlabel.h"
#include "world/cmapscriptwriter.h"
#include "world/crecordpool.h"
#include "world/csavefile.h"
#include "world/mapsettings.h"

#include <algorithm>
#include <cstring>

CWorldModel g_World;

namespace {

// The map script's sections, sorted for the binary search.
enum SC_TYPE
{
    SC_AREA,
    SC_LOCATION,
    SC_MOONGATES,
    SC_ROOM,
    SC_TELEPORTERS,
    SC_QTY
};

const char* const s_MapSections[SC_QTY] = {"AREA", "LOCATION", "MOONGATES", "ROOM", "TELEPORTERS"};

// Seven lines before the first section: the credit and the program's own addresses.
const char s_Banner[] = "//***************************************************************************\n"
                        "// Map script written by TalmorMap, the map viewer and editor for Talmor worlds\n"
                        "// https://www.talmormap.example/\n"
                        "// https://www.talmormap.example/docs/mapscript/\n"
                        "//****************************************************************************\n"
                        "//\n"
                        "\n";

constexpr int PROGRESS_EVERY = 256;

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
    ++m_iSectionsRead;
    if ((m_iSectionsRead & (PROGRESS_EVERY - 1)) != 0)
        return;
    int64_t position = script.GetPosition();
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
    m_LocationList.DeleteAll();
    // Each region leaves its group as it goes; the sectors hold none of them any more, so no
    // region looks for itself there.
    while (auto* region = static_cast<CRegionLabel*>(m_RegionList.GetHead())) {
        region->ForgetSectorLinks();
        delete region;
    }
    m_MoonGates.RemoveAll();
    m_OtherSections.RemoveAll();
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

    static const CKeywordTable s_sections(s_MapSections, SC_QTY);
    while (script.SeekNextSection()) {
        ReportProgress(script);
        int section = s_sections.Find(script.GetKey());
        switch (section) {
        case SC_AREA:
        case SC_ROOM: {
            uint32_t type = section == SC_ROOM ? REGTYPE_ROOM : REGTYPE_AREA;
            auto* region = new CRegionLabel(type, script.GetArgs());
            region->LoadSection(script);
            // A region the linking refuses stays in the document, unlinked, and is saved in place.
            if (!region->GetRegionRect().IsValid())
                g_pLog->LogError("Region without a rectangle! '%s'\n", region->GetName());
            else
                region->LinkToWorld();
            m_RegionList.InsertAfter(region, m_RegionList.GetTail());
            break;
        }
        case SC_LOCATION: {
            char* args = script.GetArgs();
            auto* location = new CLocationLabel(static_cast<uint16_t>(g_Exp.GetVal(args)));
            while (script.ReadKeyParse())
                location->LoadKey(script);
            m_LocationList.InsertAfter(location, nullptr);
            break;
        }
        case SC_MOONGATES:
            while (script.ReadKeyLine())
                m_MoonGates.Add(CMoonGate::FromLine(script.GetKey()));
            break;
        case SC_TELEPORTERS:
            while (script.ReadKeyLine()) {
                auto* teleport = new CTeleport(script.GetKey());
                if (!teleport->LinkToWorld())
                    delete teleport;
            }
            break;
        default: {
            auto* section = new CScriptSectionUnk(script.GetKey(), script.GetArgs());
            while (script.ReadKeyLine())
                section->GetLines().AddTail(script.GetKey());
            m_OtherSections.Add(section);
            break;
        }
        }
    }
    Notify([](CWorldObserver& o) { o.OnLoadProgress(0, 0); });
    script.Close();
    Notify([](CWorldObserver& o) { o.OnMapScriptLoaded(true); });
    return true;
}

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
    CMapScriptWriter writer(file);
    writer.WriteRaw(s_Banner);

    // Regions in the order read, new ones after them.
    for (CGObListRec* rec = m_RegionList.GetHead(); rec != nullptr; rec = rec->GetNext())
        static_cast<CRegionLabel*>(rec)->WriteToScript(writer);

    writer.WriteSectionHeader("MoonGates");
    for (const CMoonGate* gate : m_MoonGates)
        writer.WritePointLine(gate->GetPoint(), nullptr, gate->GetName().View());

    writer.WriteSectionHeader("Teleporters");
    for (int i = 0; i < SECTOR_QTY; ++i) {
        const CObPointSortArray<CTeleport*>& teleports = m_Sectors[i].m_Teleports;
        for (int j = 0; j < teleports.GetCount(); ++j)
            writer.WritePointLine(teleports[j]->GetSource(), &teleports[j]->GetDest(),
                                  teleports[j]->GetName().View());
    }

    // Locations from the tail: a load puts each at the head, so this is the order read.
    for (CGObListRec* rec = m_LocationList.GetTail(); rec != nullptr; rec = rec->GetPrev())
        static_cast<CLocationLabel*>(rec)->WriteToScript(writer);

    for (const CScriptSectionUnk* section : m_OtherSections) {
        writer.WriteSectionHeader(section->GetName().View(), section->GetArgs().View());
        for (CGStringListRec* line = section->GetLines().GetHead(); line != nullptr; line = line->GetNext())
            writer.WriteKeyLine(line->View());
    }
    writer.WriteSectionHeader("EOF");
    if (!writer.Flush())
        return false;
    return file.Commit();
}

void CWorldModel::ClearWorldObjects()
{
    Notify([](CWorldObserver& o) { o.OnWorldObjectsClearing(); });
    m_ObjContained.DeleteAll();
    for (int i = 0; i < SECTOR_QTY; ++i) {
        m_Sectors[i].m_Items.DeleteAll();
        m_Sectors[i].m_Chars.DeleteAll();
    }
    CRecordPool::Trim();
}

bool CWorldModel::LoadWorldScript(const char* path)
{
    ClearWorldObjects();
    CScript script;
    if (!OpenScript(script, path)) {
        Notify([](CWorldObserver& o) { o.OnWorldScriptLoaded(false); });
        return false;
    }

    while (script.SeekNextSection()) {
        ReportProgress(script);
        const char* name = script.GetKey();
        bool isChar = CompareNoCase(name, "WORLDCHAR") == 0;
        if (!isChar && CompareNoCase(name, "WORLDITEM") != 0)
            continue;
        char* args = script.GetArgs();
        auto id = static_cast<uint16_t>(g_Exp.GetVal(args));
        CObjBase* object = isChar ? static_cast<CObjBase*>(new CChar(id)) : new CItem(id);
        object->LoadSection(script);
        if (object->GetParent() != nullptr)
            continue; // in a container
        if (object->GetTopPoint().IsValid())
            object->PlaceInSector();
        else
            delete object;
    }
    m_ObjContained.DeleteAll();
    Notify([](CWorldObserver& o) { o.OnLoadProgress(0, 0); });

    bool endedAtEOF = CompareNoCase(script.GetKey(), "EOF") == 0;
    script.Close();
    if (!endedAtEOF)
        Notify([](CWorldObserver& o) { o.OnStatusText("World Load Fail (No EOF)"); });
    Notify([endedAtEOF](CWorldObserver& o) { o.OnWorldScriptLoaded(endedAtEOF); });
    return endedAtEOF;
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
        teleports.RemoveAt(teleports.FindExact(teleport->GetSortKey()));
    }
    g_MapSettings.MapChanged = true;
}
