// Add Teleport: a teleporter from the point to itself.
#pragma once

#include "document/lifecommand.h"
#include "document/teleportstate.h"
#include "foundation/cpointmap.h"

class CAddTeleportCommand : public CLifeCommand<CTeleport, CTeleportState>
{
public:
    CAddTeleportCommand(CMapDocument& document, const CPointMap& point);

    QString RedoRefusal() const override;
    QString UndoRefusal() const override { return RemoveRefusal(); }
    void redo() override;
    void undo() override { Remove(); }

    // The teleporter made, once the command has run.
    CTeleport* GetTeleport() const { return m_Object ? m_Object->object : nullptr; }

private:
    CPointMap m_pt;
};
