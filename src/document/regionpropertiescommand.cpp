/*
 * Swaps a region between two whole property states; redo and undo differ only in which one Apply
 * writes.
 */
#include "document/regionpropertiescommand.h"

#include "document/mapdocument.h"
#include "document/regionrects.h"
#include "world/cworldmodel.h"

// The before state is read from the region here, so the region must not be null and must not carry
// the edit yet.
CRegionPropertiesCommand::CRegionPropertiesCommand(CMapDocument& document, CRegionLabel* region,
                                                   const CRegionProperties& after, const QString& text)
    : CDocumentCommand(document, text), m_Region(document.HandleOf(region)),
      m_Before(CRegionProperties::Take(*region)), m_After(after)
{
}

QString CRegionPropertiesCommand::RedoRefusal() const
{
    return m_Region && m_Region->object != nullptr ? QString() : ObjectGone();
}

void CRegionPropertiesCommand::Apply(const CRegionProperties& properties)
{
    CRegionLabel* region = m_Region->object;
    // Kept before ApplyTo overwrites it: a point going from plane 0 to 1 relinks a linked region,
    // a new x or y alone does not.
    const uint8_t plane = region->GetPoint().map;
    properties.ApplyTo(*region);
    if (region->GetPoint().map != plane && region->GetLinkedSectorCount() > 0)
        ReplaceRegionRects(*region, *region);
    m_Document.GetWorld().NotifyRegionChanged(*region);
}

void CRegionPropertiesCommand::redo()
{
    Apply(m_After);
}

void CRegionPropertiesCommand::undo()
{
    Apply(m_Before);
}
