// An edit of a teleporter from the teleport edit dialog's OK: name, source and destination before
// and after, as one step. A new source moves the teleporter into the sector of that cell.
#pragma once

#include "document/documentcommand.h"
#include "document/objecthandle.h"
#include "document/teleportproperties.h"

class CTeleport;

class CTeleportPropertiesCommand : public CDocumentCommand
{
public:
    CTeleportPropertiesCommand(CMapDocument& document, CTeleport* teleport, const CTeleportProperties& after);

    QString RedoRefusal() const override { return Refusal(m_After); }
    QString UndoRefusal() const override { return Refusal(m_Before); }
    void redo() override { Apply(m_After); }
    void undo() override { Apply(m_Before); }

private:
    QString Refusal(const CTeleportProperties& properties) const;
    void Apply(const CTeleportProperties& properties);

    CObjectHandle<CTeleport> m_Teleport;
    CTeleportProperties m_Before;
    CTeleportProperties m_After;
};
