// Delete Region.
#pragma once

#include "document/lifecommand.h"
#include "document/regionstate.h"

// Mirrors the add command with the base's steps swapped: redo removes the region and undo restores
// it, each guarded by the matching refusal.
class CDeleteRegionCommand : public CLifeCommand<CRegionLabel, CRegionState>
{
public:
    CDeleteRegionCommand(CMapDocument& document, CRegionLabel* region);

    QString RedoRefusal() const override { return RemoveRefusal(); }
    QString UndoRefusal() const override { return RestoreRefusal(); }
    void redo() override { Remove(); }
    void undo() override { Restore(); }
};
