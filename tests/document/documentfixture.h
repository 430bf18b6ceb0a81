// A clean world with the document's undo stack on it; the refusals the document reports are kept.
#pragma once

#include "document/mapdocument.h"
#include "world/worldfixture.h"

#include <QStringList>

class DocumentTest : public WorldTest
{
protected:
    DocumentTest();

    // The teleporters of every sector, in save order.
    static std::vector<CTeleport*> Teleports();

    CMapDocument m_doc{g_World};
    QStringList m_refusals;
};
