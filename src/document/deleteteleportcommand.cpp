/*
 * Hands the existing teleporter to the base, ready for removal.
 */
#include "document/deleteteleportcommand.h"

CDeleteTeleportCommand::CDeleteTeleportCommand(CMapDocument& document, CTeleport* teleport)
    : CLifeCommand(document, teleport, QStringLiteral("Delete Teleport"))
{
}
