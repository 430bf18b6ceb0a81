/*
 * Hands the existing region to the base, ready for removal.
 */
#include "document/deleteregioncommand.h"

CDeleteRegionCommand::CDeleteRegionCommand(CMapDocument& document, CRegionLabel* region)
    : CLifeCommand(document, region, QStringLiteral("Delete Region"))
{
}
