/*
 * Reopens the chosen files of another table in a table of its own and builds the map and patch
 * indices from the new handles. The source handed out refers to these members, so it sees them
 * filled.
 */
#include "clientdata/clientsourcecopy.h"

#include "clientdata/verdata.h"

int CClientSourceCopy::Open(const CClientFiles& from, uint32_t mask)
{
    int failed = VERFILE_QTY;
    for (int slot = 0; slot < 32; ++slot) {
        if (!(mask & (uint32_t(1) << slot)))
            continue;
        const CGFile& original = from.GetFile(slot);
        bool opened = original.IsOpen() &&
                      m_Files.GetFile(slot).Open(original.GetFilePath(), OPENF_READ | OPENF_CLIENTDATA | OPENF_QUIET);
        if (!opened && slot != VERFILE_VERDATA && failed == VERFILE_QTY)
            failed = slot;
        if (opened && slot == VERFILE_MAP && CUopMapFile::IsUopPath(original.GetFilePath()))
            m_UopMap.Open(m_Files.GetFile(slot));
    }
    // Comes after the loop because the verdata slot must be opened first.
    try {
        LoadVerData(m_Files.GetFile(VERFILE_VERDATA), m_Patches);
    } catch (...) {
        // read without patches, as the program does with a broken verdata.mul
    }
    return failed;
}
