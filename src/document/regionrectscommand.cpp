/*
 * Moves a region between two rectangle sets, checking the target set against the world before each
 * step and relinking the region when the step runs.
 */
#include "document/regionrectscommand.h"

#include "document/linkrules.h"
#include "document/mapdocument.h"
#include "document/regionrects.h"
#include "world/cworldmodel.h"

CRegionRectsCommand::CRegionRectsCommand(CMapDocument& document, CRegionLabel* region, const CGRegion& before,
                                         const CGRegion& after, const QString& text)
    : CDocumentCommand(document, text), m_Region(document.HandleOf(region)), m_Before(before), m_After(after)
{
}

QString CRegionRectsCommand::Refusal(const CGRegion& rects) const
{
    if (!m_Region || m_Region->object == nullptr)
        return ObjectGone();
    // Passing the region itself keeps it from conflicting with its own rectangles, which its
    // sectors still hold.
    return RegionRectsRefusal(m_Document.GetWorld(), m_Region->object, rects);
}

QString CRegionRectsCommand::RedoRefusal() const
{
    return Refusal(m_After);
}

QString CRegionRectsCommand::UndoRefusal() const
{
    return Refusal(m_Before);
}

void CRegionRectsCommand::Apply(const CGRegion& rects)
{
    CRegionLabel* region = m_Region->object;
    // On failure the old rectangles are back and linked, so there is no change to announce.
    if (ReplaceRegionRects(*region, rects))
        m_Document.GetWorld().NotifyRegionChanged(*region);
}

void CRegionRectsCommand::redo()
{
    Apply(m_After);
}

void CRegionRectsCommand::undo()
{
    Apply(m_Before);
}
