// Add Room Region / Add Area Region: a region of the selection's rectangle.
#pragma once

#include "document/lifecommand.h"
#include "document/regionstate.h"
#include "foundation/cpointmap.h"

#include <cstdint>

class CAddRegionCommand : public CLifeCommand<CRegionLabel, CRegionState>
{
public:
    // type is REGTYPE_ROOM or REGTYPE_AREA; the corners are the selection's, in any order.
    CAddRegionCommand(CMapDocument& document, uint32_t type, const CPointMap& selStart, const CPointMap& selEnd);

    QString RedoRefusal() const override;
    QString UndoRefusal() const override { return RemoveRefusal(); }
    void redo() override;
    void undo() override { Remove(); }

    // The region made, once the command has run (null when the world refused it).
    CRegionLabel* GetRegion() const { return m_Object ? m_Object->object : nullptr; }

private:
    uint32_t m_dwType;
    CPointMap m_ptStart;
    CPointMap m_ptEnd;
};
