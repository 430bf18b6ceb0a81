// The positions of the items and characters of each sector, in the order of the sector's lists,
// kept side by side: a repaint visits thousands of world objects, and following the lists' links
// through memory costs more than everything else it draws. World objects change only when a world
// script is read, which the world tells; a sector whose list no longer has the length and first
// record it had is read again all the same.
#pragma once

#include "foundation/cpointbase.h"
#include "foundation/mapconst.h"
#include "world/cworldobserver.h"

#include <vector>

class CGObList;
class CWorldModel;

class CSectorObjects : public CWorldObserver
{
public:
    // Registers with the world for as long as it lives.
    explicit CSectorObjects(CWorldModel& world);
    ~CSectorObjects() override;
    CSectorObjects(const CSectorObjects&) = delete;
    CSectorObjects& operator=(const CSectorObjects&) = delete;

    const std::vector<CPointBase>& GetItems(int sector);
    const std::vector<CPointBase>& GetChars(int sector);

    void OnWorldObjectsClearing() override { Forget(); }
    void OnWorldScriptLoaded(bool) override { Forget(); }

private:
    struct CPositions
    {
        const void* head = nullptr;
        int count = -1; // -1: not read yet
        std::vector<CPointBase> points;
    };

    static const std::vector<CPointBase>& Read(CPositions& positions, const CGObList& list);
    void Forget();

    CWorldModel& m_world;
    std::vector<CPositions> m_Items;
    std::vector<CPositions> m_Chars;
};
