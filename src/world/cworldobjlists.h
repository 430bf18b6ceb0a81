// The lists of world objects a sector owns. They differ from CGObList only in their names, which
// say what each list holds; each owns its records and deletes them when emptied.
#pragma once

#include "foundation/cgoblist.h"

class CItemsList : public CGObList
{
};

class CCharsActiveList : public CGObList
{
};

class CCharsDisconnectList : public CGObList
{
};
