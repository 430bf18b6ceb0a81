/*
 * Builds teleporters from script lines or given points, links them into the sector of their source
 * cell and tells whether they still match the line they were read from. The source is also the
 * sort key in the sector's array, so SetSource detaches a teleporter before moving it.
 * SetReadPlace takes the snapshot that IsAsRead and WasReadAs compare with.
 */
#include "world/cteleport.h"

#include "foundation/ceventlog.h"
#include "foundation/mapconst.h"
#include "foundation/textutil.h"
#include "world/cmapscriptwriter.h"
#include "world/cworldmodel.h"
#include "world/plaintext.h"

CTeleport::CTeleport(char* line)
{
    std::string_view name;
    if (ReadPlainTeleportLine(line, *this, m_ptDst, name)) {
        m_sName = name;
        return;
    }
    char* parts[3];
    int count = SplitArgs(line, parts, 3, "=");
    if (count < 2) {
        g_pLog->LogError("Bad CTeleport Def\n");
        return;
    }
    ParsePointText(*this, parts[0]);
    ParsePointText(m_ptDst, parts[1]);
    if (count == 3)
        m_sName = parts[2];
}

CTeleport::CTeleport(const CPointMap& point) : CPointSort(point), m_ptDst(point) {}

CTeleport::CTeleport(const CPointMap& source, const CPointMap& dest, std::string_view name)
    : CPointSort(source), m_sName(name), m_ptDst(dest)
{
}

CTeleport* CTeleport::MakeInStore(CRecordStore& store, const CPointMap& source, const CPointMap& dest,
                                  std::string_view name)
{
    void* room = store.Allocate(sizeof(CTeleport), alignof(CTeleport));
    auto* teleport = ::new (room) CTeleport(source, dest, name);
    teleport->m_bInStore = true;
    return teleport;
}

void CTeleport::operator delete(CTeleport* teleport, std::destroying_delete_t)
{
    // Read before the destructor ends the object; room taken from a record store must not go to
    // the pool.
    bool inStore = teleport->m_bInStore;
    teleport->~CTeleport();
    if (!inStore)
        CRecordPool::Free(teleport, sizeof(CTeleport));
}

bool CTeleport::IsValidEnd(const CPointBase& point)
{
    return point.x >= 1 && point.x < MAP_SIZE_X && point.y >= 1 && point.y < MAP_SIZE_Y &&
           point.z > -MAP_SIZE_Z && point.z < MAP_SIZE_Z;
}

bool CTeleport::LinkToWorld()
{
    if (!IsValidEnd(*this) || !IsValidEnd(m_ptDst)) {
        g_pLog->LogError("CTeleport bad coords %s\n", FormatText());
        return false;
    }
    return g_World.GetSector(GetSectorIndex()).LinkTeleport(this);
}

bool CTeleport::IsLinked() const
{
    // An unlinked teleporter may hold a bad source, which must not be used to pick a sector.
    if (!IsValidEnd(*this))
        return false;
    const auto& teleports = g_World.GetSector(GetSectorIndex()).m_Teleports;
    int index = teleports.FindExact(GetSortKey());
    // The key alone is not enough: a teleporter refused because its cell was taken would find the
    // other one there.
    return index >= 0 && teleports[index] == this;
}

bool CTeleport::Detach()
{
    if (!IsLinked())
        return false;
    auto& teleports = g_World.GetSector(GetSectorIndex()).m_Teleports;
    teleports.DetachAt(teleports.FindExact(GetSortKey()));
    return true;
}

void CTeleport::SetName(const char* name)
{
    // Only the first change after reading keeps the old name; a second would overwrite it with an
    // edited one.
    if (m_iReadSection >= 0 && !m_bReadNameKept) {
        m_sReadName = m_sName;
        m_bReadNameKept = true;
    }
    m_sName = CMapScriptWriter::CleanText(name ? name : "");
}

void CTeleport::SetReadPlace(int section, int line)
{
    m_iReadSection = section;
    m_iReadLine = line;
    m_ptReadSource = GetSource();
    m_ptReadDest = m_ptDst;
    m_bReadNameKept = false;
    m_sReadName.Empty();
}

bool CTeleport::IsAsRead() const
{
    // A name not kept apart is the name as read: there is nothing to compare then.
    return m_iReadSection >= 0 && GetSource() == m_ptReadSource && m_ptDst == m_ptReadDest &&
           (!m_bReadNameKept || m_sName == m_sReadName);
}

bool CTeleport::WasReadAs(const CTeleport& other) const
{
    // Compares the other's present values with this one's snapshot, whatever this one holds now.
    return other.GetSource() == m_ptReadSource && other.m_ptDst == m_ptReadDest && other.m_sName == GetReadName();
}

bool CTeleport::SetSource(const CPointMap& point)
{
    CPointMap old = GetSource();
    // Must come before the point changes, as the lookup uses the current sector and key.
    bool wasLinked = Detach();
    CPointMap::operator=(point);
    if (LinkToWorld())
        return true;
    // Refused: back to the old cell, whose place in its sector nobody can have taken meanwhile.
    CPointMap::operator=(old);
    // Skips LinkToWorld, which would refuse again if the destination is the bad end: SetDest does
    // not check it.
    if (wasLinked)
        g_World.GetSector(GetSectorIndex()).LinkTeleport(this);
    return false;
}
