/*
 * Looks up a direction's English name in a table ordered like DIR_TYPE.
 */
#include "foundation/direction.h"

const char* GetDirName(int dir)
{
    static const char* const names[] = {"North",      "North East", "East",       "South East", "South",
                                        "South West", "West",       "North West", "Here"};
    // DIR_HERE, 8, is the last valid index.
    if (dir < 0 || dir > DIR_HERE)
        return "";
    return names[dir];
}
