// The nine directions: eight compass points clockwise from north, then the centre.
#pragma once

enum DIR_TYPE
{
    DIR_N = 0,
    DIR_NE,
    DIR_E,
    DIR_SE,
    DIR_S,
    DIR_SW,
    DIR_W,
    DIR_NW,
    DIR_HERE, // the centre; only ever passed on its own, turning works modulo 8
    DIR_QTY = DIR_HERE
};

// "North" to "North West" and "Here" for 0 to 8; an empty text for any other number.
const char* GetDirName(int dir);
