// An edit of a region's properties: the Region dialog's OK, a rename or a move to another group in
// the region tree. It holds the state before and after; undo and redo each apply one of them. A
// new map plane links the region again, since regions on different planes never conflict.
#pragma once

#include "document/documentcommand.h"
#include "document/objecthandle.h"
#include "document/regionproperties.h"

class CRegionLabel;

class CRegionPropertiesCommand : public CDocumentCommand
{
public:
    CRegionPropertiesCommand(CMapDocument& document, CRegionLabel* region, const CRegionProperties& after,
                             const QString& text);

    QString RedoRefusal() const override;
    QString UndoRefusal() const override { return RedoRefusal(); }
    void redo() override;
    void undo() override;

private:
    void Apply(const CRegionProperties& properties);

    CObjectHandle<CRegionLabel> m_Region;
    CRegionProperties m_Before;
    CRegionProperties m_After;
};
