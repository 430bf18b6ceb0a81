#include "clientdata/mapblockarray.h"

void CMapBlockArray::PurgeOlder(uint32_t now, int32_t age)
{
    if (age < 1) {
        RemoveAll();
        return;
    }
    // Compact in place: the kept blocks close up in their order, the slots behind them are cut off.
    int count = GetCount();
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        CVornMapBlock*& slot = (*this)[i];
        CVornMapBlock* block = slot;
        slot = nullptr;
        if (int32_t(now - block->m_dwLastAccess) >= age)
            delete block;
        else
            (*this)[kept++] = block;
    }
    SetCount(kept);
}
