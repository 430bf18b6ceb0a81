/*
 * Reads a teleporter's name and two ends into one comparable value.
 */
#include "document/teleportproperties.h"

#include "world/cteleport.h"

CTeleportProperties CTeleportProperties::Take(const CTeleport& teleport)
{
    return CTeleportProperties{teleport.GetName().Str(), teleport.GetSource(), teleport.GetDest()};
}
