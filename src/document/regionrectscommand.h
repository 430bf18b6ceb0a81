// A region's rectangles changed: an edge or a corner dragged on the map, or a rectangle edited,
// added or removed in a dialog. The region is relinked into the sectors of its new rectangles.
#pragma once

#include "document/documentcommand.h"
#include "document/objecthandle.h"
#include "world/cgregion.h"

class CRegionLabel;

class CRegionRectsCommand : public CDocumentCommand
{
public:
    CRegionRectsCommand(CMapDocument& document, CRegionLabel* region, const CGRegion& before,
                        const CGRegion& after, const QString& text);

    QString RedoRefusal() const override;
    QString UndoRefusal() const override;
    void redo() override;
    void undo() override;

private:
    QString Refusal(const CGRegion& rects) const;
    void Apply(const CGRegion& rects);

    CObjectHandle<CRegionLabel> m_Region;
    CGRegion m_Before;
    CGRegion m_After;
};
