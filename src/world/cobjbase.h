// A world object read from the world script: an item or a character, with its type number (the
// section argument) and colour. Only the keys needed to place and name it are interpreted.
#pragma once

#include "script/cscriptobj.h"
#include "world/cobjbasetemplate.h"
#include "world/crecordpool.h"

class CObjBase : public CObjBaseTemplate, public CScriptObj
{
public:
    explicit CObjBase(uint16_t id) : m_wID(id) {}
    TM_POOLED_RECORD

    const char* GetName() const override { return m_sName; }

    uint16_t GetID() const { return m_wID; }
    uint16_t GetColor() const { return m_wColor; }

    // Sets the unique id from a key's value: only its low 28 bits count; 0 does not replace an id
    // already given; 0x0FFFFFFF gives the id 0x4FFFFFFF.
    void SetUID(uint32_t value);
    // The bit every id given to an object of this class has besides UID_SET: UID_ITEM for an
    // item, none for a character. A call, not a field, so that objects stay small.
    virtual uint32_t GetItemBit() const = 0;

    bool LoadKey(CScript& script) override;

    // Whether a key or section name is the keyword, given in lower-case letters, in any case: the
    // answer of CompareNoCase without a call, for the keys every object has.
    static bool IsKeyword(const char* key, const char* lowerKeyword)
    {
        for (; *lowerKeyword != '\0'; ++key, ++lowerKeyword) {
            if ((*key | 0x20) != *lowerKeyword)
                return false;
        }
        return *key == '\0';
    }
    // An argument as the expression evaluator reads it (GetVal); a plain number without its detours.
    static int ReadNumber(char* args);

    // Inserts the object at the head of its sector's items list (an id with the item bit, or one
    // never set) or characters list. The position must be valid.
    virtual void PlaceInSector();
    // That list.
    CGObList& GetSectorList() const;

private:
    uint16_t m_wID;
    uint16_t m_wColor = 0;
};
