// What every world object has: list membership, a name, a position and a unique id.
#pragma once

#include "foundation/cgoblistrec.h"
#include "foundation/cpointmap.h"
#include "world/cobjname.h"

#include <cstdint>

// Unique id bits: every id given by a key has UID_SET; items also have UID_ITEM.
inline constexpr uint32_t UID_ITEM = 0x40000000;
inline constexpr uint32_t UID_SET = 0x80000000;
inline constexpr uint32_t UID_UNSET = 0xFFFFFFFF;

class CObjBaseTemplate : public CGObListRec
{
public:
    CObjBaseTemplate() = default;

    virtual const char* GetName() const { return m_sName; }
    virtual void SetName(const char* name) { m_sName.Set(name); }

    const CPointMap& GetTopPoint() const { return m_pt; }
    void SetTopPoint(const CPointMap& point) { m_pt = point; }
    uint32_t GetUID() const { return m_dwUID; }
    bool IsItemUID() const { return (m_dwUID & UID_ITEM) != 0; }

    CObjBaseTemplate* GetNext() const { return static_cast<CObjBaseTemplate*>(CGObListRec::GetNext()); }

protected:
    CObjName m_sName;
    CPointMap m_pt;
    uint32_t m_dwUID = UID_UNSET;
};
