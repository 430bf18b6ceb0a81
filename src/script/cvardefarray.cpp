/*
 * Keeps named numbers and texts in one table searched by name. The setters look for the nearest
 * entry, then update it in place when it already has the right kind, swap in a new object when it
 * has the other kind, or pass a new definition to AddSortedDef. Expression code reads the table
 * through a text cursor, which FindDefName moves only on success.
 */
#include "script/cvardefarray.h"

#include "foundation/ceventlog.h"
#include "foundation/textutil.h"
#include "script/cexpression.h"
#include "script/cvardefnum.h"
#include "script/cvardefstr.h"

#include <cstring>
#include <string>

namespace {

bool IsNameChar(unsigned char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
}

} // namespace

int CVarDefArray::KeyCompare(const char* key, CVarDefBase* element) const
{
    // Insertion and lookup both depend on this order, so an element's name must not change while
    // it is in the table.
    return CompareNoCase(key, element->GetName());
}

int CVarDefArray::GetNameLength(const char* text)
{
    int length = 0;
    // The terminating NUL is not a name character, so the run also stops at the end of the text.
    while (IsNameChar(static_cast<unsigned char>(text[length])))
        ++length;
    return length;
}

int CVarDefArray::SetKeyValue(const char* name, const char* value)
{
    if (name == nullptr || *name == '\0')
        return -1;

    int compare;
    int index = FindNearest(name, compare);
    if (value == nullptr || *value == '\0') {
        if (compare == 0)
            RemoveAt(index);
        return -1;
    }
    // Only the first character decides: "-5" and "12" go to SetKeyNumber, which searches again
    // itself, while "x12" is stored as text.
    if ((value[0] >= '0' && value[0] <= '9') || value[0] == '-') {
        // Only the leading expression counts; a copy is read, since function calls split in place.
        std::string text(value);
        char* cursor = text.data();
        return SetKeyNumber(name, g_Exp.GetVal(cursor));
    }

    if (compare != 0)
        return AddSortedDef(new CVarDefStr(name, value));
    // The cast tells the two kinds apart; an existing text keeps its object and index and just
    // takes the new value.
    if (auto* text = dynamic_cast<CVarDefStr*>((*this)[index])) {
        text->SetValStr(value);
        return index;
    }
    g_pLog->LogError("Replace existing VarNum '%s' with %s\n", name, value);
    SetAt(index, new CVarDefStr(name, value));
    return index;
}

int CVarDefArray::SetKeyText(const char* name, const char* value)
{
    if (name == nullptr || *name == '\0')
        return -1;
    int compare;
    int index = FindNearest(name, compare);
    if (compare != 0)
        return AddSortedDef(new CVarDefStr(name, value ? value : ""));
    if (auto* text = dynamic_cast<CVarDefStr*>((*this)[index])) {
        text->SetValStr(value ? value : "");
        return index;
    }
    SetAt(index, new CVarDefStr(name, value ? value : ""));
    return index;
}

int CVarDefArray::SetKeyNumber(const char* name, int number)
{
    if (name == nullptr || *name == '\0')
        return -1;

    int compare;
    int index = FindNearest(name, compare);
    if (compare != 0)
        return AddSortedDef(new CVarDefNum(name, number));
    if (auto* numeric = dynamic_cast<CVarDefNum*>((*this)[index])) {
        numeric->SetValNum(number);
        return index;
    }
    // A definition of the other kind is replaced at the same index; the name is equal, so the
    // order holds.
    SetAt(index, new CVarDefNum(name, number));
    return index;
}

int CVarDefArray::AddSortedDef(CVarDefBase* definition)
{
    int compare;
    int index = FindNearest(definition->GetName(), compare);
    if (compare == 0) {
        SetAt(index, definition);
        g_pLog->LogError("Duplicate def %s\n", definition->GetName());
        return -1;
    }
    // A positive result means the new name sorts after the nearest entry, so it goes one place
    // further: with "B" at index 0, "C" is inserted at 1.
    if (compare > 0)
        ++index;
    InsertAt(index, definition);
    return index;
}

CVarDefBase* CVarDefArray::FindDefName(const char*& cursor) const
{
    int length = GetNameLength(cursor);
    int index = -1;
    // A run of 127 characters still fits the buffer with its NUL; one of 128 is not looked up and
    // is reported as not found.
    if (length <= MAX_NAME_LENGTH) {
        char name[MAX_NAME_LENGTH + 1];
        std::memcpy(name, cursor, static_cast<size_t>(length));
        name[length] = '\0';
        index = FindExact(name);
    }
    if (index < 0) {
        g_pLog->LogEvent(LOGL_WARNING, "WARNING: can't find definition for '%s'!\n", cursor);
        return nullptr;
    }
    cursor += length;
    return (*this)[index];
}

bool CVarDefArray::GetDefValue(const char*& cursor, int& value) const
{
    CVarDefBase* definition = FindDefName(cursor);
    // On failure both the value and the cursor are left as they were.
    if (definition == nullptr)
        return false;
    value = definition->GetValNum();
    return true;
}
