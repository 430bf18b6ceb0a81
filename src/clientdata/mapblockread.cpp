#include "clientdata/mapblockread.h"

#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"

bool CMapBlockRead::Read(int n)
{
    m_pStatics = nullptr;
    m_iStatics = 0;
    try {
        CVornMapBlock::ReadTerrain(n, m_Terrain, m_Source);
        CUOIndexRec entry;
        if (!CVornStaticsBlock::FindStatics(n, entry, m_Source))
            return true;
        const uint8_t* data = GetIndexedData(VERFILE_STATICS, entry, m_Buffer, m_Source);
        if (data == nullptr)
            return false;
        m_pStatics = data;
        m_iStatics = int(entry.GetDataLength() / CUOStaticItem::SIZE);
        return true;
    } catch (const CVornError&) {
        return false;
    }
}
