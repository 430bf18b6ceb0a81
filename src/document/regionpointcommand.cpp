/*
 * Sets a region's point to the new or the old one through the shared handle, then notifies the
 * world.
 */
#include "document/regionpointcommand.h"

#include "document/mapdocument.h"
#include "world/cworldmodel.h"

CRegionPointCommand::CRegionPointCommand(CMapDocument& document, CRegionLabel* region, const CPointMap& before,
                                         const CPointMap& after)
    : CDocumentCommand(document, QStringLiteral("Move Region Point")), m_Region(document.HandleOf(region)),
      m_Before(before), m_After(after)
{
}

QString CRegionPointCommand::RedoRefusal() const
{
    return m_Region && m_Region->object != nullptr ? QString() : ObjectGone();
}

void CRegionPointCommand::Apply(const CPointMap& point)
{
    // Needs a live object: the handle is not checked here, so the refusal must have been asked
    // first, as CMapDocument does.
    CRegionLabel* region = m_Region->object;
    region->SetPoint(point);
    m_Document.GetWorld().NotifyRegionChanged(*region);
}

void CRegionPointCommand::redo()
{
    Apply(m_After);
}

void CRegionPointCommand::undo()
{
    Apply(m_Before);
}
