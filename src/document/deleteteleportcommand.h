// Delete Teleport.
#pragma once

#include "document/lifecommand.h"
#include "document/teleportstate.h"

// Runs the base's steps in delete order: redo removes the teleporter, undo restores it, and each
// refusal asks about the step that follows.
class CDeleteTeleportCommand : public CLifeCommand<CTeleport, CTeleportState>
{
public:
    CDeleteTeleportCommand(CMapDocument& document, CTeleport* teleport);

    QString RedoRefusal() const override { return RemoveRefusal(); }
    QString UndoRefusal() const override { return RestoreRefusal(); }
    void redo() override { Remove(); }
    void undo() override { Restore(); }
};
