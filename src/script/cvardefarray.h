// A table of definitions sorted by name without regard to case; it owns its definitions and holds
// each name once.
#pragma once

#include "foundation/cgobsortarray.h"
#include "script/cvardefbase.h"

class CVarDefArray : public CGObSortArray<CVarDefBase*, const char*>
{
public:
    // Longest name the lookup of names in expressions accepts.
    static constexpr int MAX_NAME_LENGTH = 127;

    int KeyCompare(const char* key, CVarDefBase* element) const override;

    // Sets, replaces or (for an absent or empty value) removes the definition of a name. A value
    // beginning with a digit or "-" is a number (its leading expression), anything else a text.
    // Answers the index, or -1 after a removal or for an empty name.
    int SetKeyValue(const char* name, const char* value);
    int SetKeyNumber(const char* name, int number);
    // Sets or replaces a text definition holding exactly the value (a number or empty too), for
    // keys held to be written back as they were read. Answers the index, or -1 for an empty name.
    int SetKeyText(const char* name, const char* value);
    // Inserts at the sorted position and answers it; an equal name is replaced (and logged): -1.
    int AddSortedDef(CVarDefBase* definition);
    // Reads a name (letters, digits, "_") at the cursor and looks it up; when found, the cursor
    // moves past the name. Not found is logged as a warning.
    CVarDefBase* FindDefName(const char*& cursor) const;
    // FindDefName; when found, `value` is the definition's number.
    bool GetDefValue(const char*& cursor, int& value) const;

    // Length of the run of letters, digits and "_" at the start of the text.
    static int GetNameLength(const char* text);
};
