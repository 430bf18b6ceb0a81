// One end of a teleporter moved: its source (which moves it to the sector of the new cell) or its
// destination.
#pragma once

#include "document/documentcommand.h"
#include "document/objecthandle.h"
#include "foundation/cpointmap.h"

class CTeleport;

class CTeleportEndCommand : public CDocumentCommand
{
public:
    enum End
    {
        Source,
        Dest
    };

    CTeleportEndCommand(CMapDocument& document, CTeleport* teleport, End end, const CPointMap& before,
                        const CPointMap& after);

    QString RedoRefusal() const override { return Refusal(m_After); }
    QString UndoRefusal() const override { return Refusal(m_Before); }
    void redo() override;
    void undo() override;

private:
    QString Refusal(const CPointMap& point) const;
    void Apply(const CPointMap& point);

    CObjectHandle<CTeleport> m_Teleport;
    End m_End;
    CPointMap m_Before;
    CPointMap m_After;
};
