// A region's point moved (dragged on the map or edited in a dialog).
#pragma once

#include "document/documentcommand.h"
#include "document/objecthandle.h"
#include "foundation/cpointmap.h"

class CRegionLabel;

class CRegionPointCommand : public CDocumentCommand
{
public:
    CRegionPointCommand(CMapDocument& document, CRegionLabel* region, const CPointMap& before,
                        const CPointMap& after);

    QString RedoRefusal() const override;
    QString UndoRefusal() const override { return RedoRefusal(); }
    void redo() override;
    void undo() override;

private:
    void Apply(const CPointMap& point);

    CObjectHandle<CRegionLabel> m_Region;
    CPointMap m_Before;
    CPointMap m_After;
};
