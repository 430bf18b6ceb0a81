/*
 * Copies the points of a sector's objects into a flat vector on request and answers a reference to
 * it. The count and head kept with each copy decide whether the next request can reuse it. Forget
 * sets the counts to -1, which no list length matches, so each sector is read again only when next
 * asked for.
 */
#include "render/sectorobjects.h"

#include "world/cobjbasetemplate.h"
#include "world/cworldmodel.h"

CSectorObjects::CSectorObjects(CWorldModel& world) : m_world(world), m_Items(SECTOR_QTY), m_Chars(SECTOR_QTY)
{
    m_world.AddObserver(this);
}

CSectorObjects::~CSectorObjects()
{
    m_world.RemoveObserver(this);
}

const std::vector<CPointBase>& CSectorObjects::GetItems(int sector)
{
    return Read(m_Items[size_t(sector)], m_world.GetSector(sector).m_Items);
}

const std::vector<CPointBase>& CSectorObjects::GetChars(int sector)
{
    return Read(m_Chars[size_t(sector)], m_world.GetSector(sector).m_Chars);
}

const std::vector<CPointBase>& CSectorObjects::Read(CPositions& positions, const CGObList& list)
{
    // An object moved in place changes neither count nor head, so only Forget makes its new point
    // show.
    if (positions.count == list.GetCount() && positions.head == list.GetHead())
        return positions.points;
    positions.points.clear();
    for (auto* object = static_cast<const CObjBaseTemplate*>(list.GetHead()); object != nullptr;
         object = object->GetNext())
        positions.points.push_back(object->GetTopPoint());
    positions.head = list.GetHead();
    positions.count = list.GetCount();
    return positions.points;
}

void CSectorObjects::Forget()
{
    for (CPositions& positions : m_Items)
        positions.count = -1;
    for (CPositions& positions : m_Chars)
        positions.count = -1;
}
