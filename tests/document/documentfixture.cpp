/*
 * Collects the document's refusal messages in the order they arrive and lists the teleporters
 * sector by sector, in each sector's sorted order.
 */
#include "document/documentfixture.h"

DocumentTest::DocumentTest()
{
    QObject::connect(&m_doc, &CMapDocument::Refused, [this](const QString& message) { m_refusals.append(message); });
}

std::vector<CTeleport*> DocumentTest::Teleports()
{
    std::vector<CTeleport*> teleports;
    for (int i = 0; i < SECTOR_QTY; ++i) {
        const CObPointSortArray<CTeleport*>& held = g_World.GetSector(i).m_Teleports;
        for (int j = 0; j < held.GetCount(); ++j)
            teleports.push_back(held[j]);
    }
    return teleports;
}
