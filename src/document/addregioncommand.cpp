/*
 * Creates a region on the first redo and keeps its handle, so that later redos restore that region
 * instead of making another. RedoRefusal follows the same split between first run and restore.
 */
#include "document/addregioncommand.h"

#include "document/linkrules.h"
#include "document/mapdocument.h"
#include "foundation/crectmap.h"
#include "world/cworldmodel.h"

CAddRegionCommand::CAddRegionCommand(CMapDocument& document, uint32_t type, const CPointMap& selStart,
                                     const CPointMap& selEnd)
    : CLifeCommand(document, nullptr,
                         type == REGTYPE_ROOM ? QStringLiteral("Add Room Region") : QStringLiteral("Add Area Region")),
      m_dwType(type), m_ptStart(selStart), m_ptEnd(selEnd)
{
}

QString CAddRegionCommand::RedoRefusal() const
{
    if (m_Object)
        return RestoreRefusal();
    // The rectangle the world will make of the selection.
    CRectMap rect(m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y);
    // The corners may come in any order, and AddRect gets only a valid rectangle; otherwise the
    // rules judge an empty region.
    rect.Normalize();
    CGRegion rects;
    if (rect.IsValid())
        rects.AddRect(rect);
    return RegionRectsRefusal(m_Document.GetWorld(), nullptr, rects);
}

void CAddRegionCommand::redo()
{
    if (m_Object) {
        Restore();
        return;
    }
    m_Object = m_Document.HandleOf(m_Document.GetWorld().CreateNewRegion(m_dwType, m_ptStart, m_ptEnd));
}
