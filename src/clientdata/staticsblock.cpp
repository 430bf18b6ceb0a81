#include "clientdata/staticsblock.h"

#include "clientdata/clientfiles.h"
#include "clientdata/mulbytes.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"

void CVornStaticsBlock::LoadStatics(int n)
{
    m_iStatics = 0;
    m_pStatics.reset();
    CUOIndexRec entry;
    if (!FindIndexEntry(VERFILE_STAIDX, VERFILE_STATICS, n, entry))
        return;
    // A length the file cannot hold is a failed read, and nothing is allocated for it.
    if (!IsIndexedDataInFile(VERFILE_STATICS, entry))
        throw CVornError(2, VORN_E_FAIL, "CVornMapBlock: Read fStatics0");
    uint32_t length = entry.GetDataLength();
    std::unique_ptr<uint8_t[]> data(new uint8_t[length]);
    if (!ReadIndexedData(VERFILE_STATICS, entry, data.get()))
        throw CVornError(2, VORN_E_FAIL, "CVornMapBlock: Read fStatics0");
    int32_t count = int32_t(length / CUOStaticItem::SIZE);
    if (count > 0) {
        m_iStatics = count;
        m_pStatics = std::move(data);
    }
}

CUOStaticItem CVornStaticsBlock::GetStatic(int index) const
{
    const uint8_t* record = m_pStatics.get() + size_t(index) * CUOStaticItem::SIZE;
    CUOStaticItem item;
    item.m_wTileID = GetMulU16(record);
    item.m_x = record[2];
    item.m_y = record[3];
    item.m_z = int8_t(record[4]);
    item.m_wHue = GetMulU16(record + 5);
    return item;
}
