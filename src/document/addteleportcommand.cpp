/*
 * Makes a teleporter on the first redo and restores that same one on later redos, told apart by
 * whether m_Object is set.
 */
#include "document/addteleportcommand.h"

#include "document/linkrules.h"
#include "document/mapdocument.h"
#include "world/cworldmodel.h"

CAddTeleportCommand::CAddTeleportCommand(CMapDocument& document, const CPointMap& point)
    : CLifeCommand(document, nullptr, QStringLiteral("Add Teleport")), m_pt(point)
{
}

QString CAddTeleportCommand::RedoRefusal() const
{
    // The source rule is asked only before the first run; a restore has its own check.
    if (m_Object)
        return RestoreRefusal();
    return TeleportSourceRefusal(m_Document.GetWorld(), nullptr, m_pt);
}

void CAddTeleportCommand::redo()
{
    if (m_Object) {
        Restore();
        return;
    }
    m_Object = m_Document.HandleOf(m_Document.GetWorld().CreateNewTeleport(m_pt));
}
