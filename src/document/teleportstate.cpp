/*
 * Copies a teleporter's source, destination and name into plain values before it is deleted, and
 * later builds an equal teleporter from them.
 */
#include "document/teleportstate.h"

#include "document/linkrules.h"
#include "world/cworldmodel.h"

CTeleportState CTeleportState::Capture(const CTeleport& teleport, const CWorldModel&)
{
    CTeleportState state;
    state.m_ptSource = teleport.GetSource();
    state.m_ptDest = teleport.GetDest();
    state.m_sName = teleport.GetName();
    return state;
}

void CTeleportState::Delete(CWorldModel& world, CTeleport* teleport)
{
    world.DeleteTeleport(teleport);
}

QString CTeleportState::RecreateRefusal(const CWorldModel& world) const
{
    // The source's reason comes first; the destination is checked only when the source passes.
    QString refusal = TeleportSourceRefusal(world, nullptr, m_ptSource);
    return refusal.isEmpty() ? TeleportDestRefusal(m_ptDest) : refusal;
}

CTeleport* CTeleportState::Recreate(CWorldModel& world) const
{
    CTeleport* teleport = world.CreateNewTeleport(m_ptSource);
    if (teleport == nullptr)
        return nullptr;
    teleport->SetDest(m_ptDest);
    teleport->SetName(m_sName);
    // Comes after both setters, so whoever is told sees the final destination and name.
    world.NotifyTeleportChanged(*teleport);
    return teleport;
}
