/*
 * Moves one end of a teleporter to a stored cell, with the end chosen at construction deciding
 * both the rule asked and the setter called.
 */
#include "document/teleportendcommand.h"

#include "document/linkrules.h"
#include "document/mapdocument.h"
#include "world/cworldmodel.h"

CTeleportEndCommand::CTeleportEndCommand(CMapDocument& document, CTeleport* teleport, End end,
                                         const CPointMap& before, const CPointMap& after)
    : CDocumentCommand(document, end == Source ? QStringLiteral("Move Teleport Source")
                                               : QStringLiteral("Move Teleport Destination")),
      m_Teleport(document.HandleOf(teleport)), m_End(end), m_Before(before), m_After(after)
{
}

QString CTeleportEndCommand::Refusal(const CPointMap& point) const
{
    if (!m_Teleport || m_Teleport->object == nullptr)
        return ObjectGone();
    // Only a source can clash with another teleporter, so a destination needs no look at the
    // world.
    if (m_End == Source)
        return TeleportSourceRefusal(m_Document.GetWorld(), m_Teleport->object, point);
    return TeleportDestRefusal(point);
}

void CTeleportEndCommand::Apply(const CPointMap& point)
{
    CTeleport* teleport = m_Teleport->object;
    if (m_End == Source) {
        // SetSource reports whether it took the cell; when it did not, no change notice is sent.
        if (!teleport->SetSource(point))
            return;
    } else {
        teleport->SetDest(point);
    }
    m_Document.GetWorld().NotifyTeleportChanged(*teleport);
}

void CTeleportEndCommand::redo()
{
    Apply(m_After);
}

void CTeleportEndCommand::undo()
{
    Apply(m_Before);
}
