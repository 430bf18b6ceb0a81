// Everything a teleporter is, taken when it is deleted so that undoing the deletion brings it back.
#pragma once

#include "foundation/cgstring.h"
#include "foundation/cpointmap.h"

#include <QString>

class CTeleport;
class CWorldModel;

class CTeleportState
{
public:
    static CTeleportState Capture(const CTeleport& teleport, const CWorldModel& world);
    static void Delete(CWorldModel& world, CTeleport* teleport);

    QString RecreateRefusal(const CWorldModel& world) const;
    // Makes the teleporter anew through the world's operations; null when the world refused it.
    CTeleport* Recreate(CWorldModel& world) const;

private:
    CPointMap m_ptSource;
    CPointMap m_ptDest;
    CGString m_sName;
};
