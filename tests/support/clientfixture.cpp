/*
 * Gathers terrain, statics, names and patches in memory and turns them into client files only when
 * Write runs, so a test must finish its changes before Write or Install. Install writes the files,
 * resets the program's global client state, points it at the folder, and then opens the files and
 * loads the patches. Failures are reported to the running test instead of being thrown.
 */
#include "support/clientfixture.h"

#include "clientdata/clientfiles.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/tickcount.h"
#include "clientdata/uopwriter.h"
#include "clientdata/verdata.h"

#include <gtest/gtest.h>

namespace {

// Makes the vector just long enough for the id, which must not be negative; the gap is filled with
// default records. The reference holds only until the vector grows again.
template <class Record> Record& Grow(std::vector<Record>& records, int id)
{
    if (records.size() <= size_t(id))
        records.resize(size_t(id) + 1);
    return records[size_t(id)];
}

// ADD_FAILURE does not end the test, so the remaining files are still written after one fails.
void Check(bool ok, const std::string& error)
{
    if (!ok)
        ADD_FAILURE() << "client fixture: " << error;
}

} // namespace

CMulMapRecord& CClientFixture::Block(int bx, int by)
{
    return m_blocks[MulBlockNumber(bx, by)];
}

void CClientFixture::SetTerrain(int x, int y, uint16_t tile, int8_t z)
{
    // The quotient picks the block and the remainder the cell in it: (1027, 519) is cell (3, 7) of
    // block column 128, row 64. This needs coordinates of 0 or more.
    CMulCell& cell = Block(x / 8, y / 8).At(x % 8, y % 8);
    cell.wTerrain = tile;
    cell.z = z;
}

void CClientFixture::AddStatic(int x, int y, uint16_t tile, int8_t z, uint16_t hue)
{
    Statics(MulBlockNumber(x / 8, y / 8)).push_back(CMulStatic{tile, uint8_t(x % 8), uint8_t(y % 8), z, hue});
}

std::vector<CMulStatic>& CClientFixture::Statics(int n)
{
    return m_statics[n];
}

void CClientFixture::SetIndexEntry(int n, const CMulIndexEntry& entry)
{
    m_indexEntries[n] = entry;
}

void CClientFixture::SetRadarColor(int index, uint16_t colour)
{
    Grow(m_radar, index) = colour;
}

void CClientFixture::SetLandName(int id, const char* name)
{
    Grow(m_tiles.land, id).name = name;
}

void CClientFixture::SetItemName(int id, const char* name)
{
    Grow(m_tiles.items, id).name = name;
}

void CClientFixture::AddPatch(const CMulPatch& patch)
{
    m_patches.push_back(patch);
}

void CClientFixture::AddMapPatch(int bx, int by, const CMulMapRecord& record)
{
    // The record is encoded now, so later changes to it do not reach the patch.
    AddPatch(CMulPatch{MUL_FILE_MAP, uint32_t(MulBlockNumber(bx, by)), EncodeMapRecord(record)});
}

void CClientFixture::AddStaticsPatch(int n, const std::vector<CMulStatic>& statics, uint32_t fileId)
{
    AddPatch(CMulPatch{fileId, uint32_t(n), EncodeStatics(statics)});
}

void CClientFixture::AddTileGroupPatch(int group, const CMulTileData& tiles)
{
    AddPatch(CMulPatch{MUL_FILE_TILEDATA, uint32_t(group), EncodeTileGroup(tiles, group)});
}

void CClientFixture::Write(const std::string& folder) const
{
    // Check takes this by reference, so it reads the text the writer left here even though both
    // stand in one call.
    std::string error;
    if (m_iUopBlocks > 0) {
        // A block the test never touched leaves the record as the writer handed it over.
        auto fill = [this](int n, CMulMapRecord& record) {
            auto found = m_blocks.find(n);
            if (found != m_blocks.end())
                record = found->second;
        };
        Check(WriteUopMapFile(folder + "/map0LegacyMUL.uop", fill, &error, m_bUopCompressed, m_iUopBlocks),
              error);
    } else {
        Check(WriteSparseMapFile(folder + "/map0.mul", m_blocks, &error), error);
    }
    Check(WriteSparseStaticsFiles(folder + "/staidx0.mul", folder + "/statics0.mul", m_statics, &error),
          error);
    // Has to follow the statics files, whose index it overwrites in place. Entry n starts n entry
    // sizes into the file, and the other entries keep what the statics gave.
    if (!m_indexEntries.empty()) {
        CMulWriter index;
        index.Open(folder + "/staidx0.mul");
        for (const auto& [n, entry] : m_indexEntries) {
            std::vector<uint8_t> bytes;
            PutIndexEntry(bytes, entry);
            index.WriteAt(uint64_t(n) * MUL_INDEX_ENTRY_SIZE, bytes);
        }
        Check(index.Close(), index.GetError());
    }
    Check(WriteRadarColFile(folder + "/radarcol.mul", m_radar, &error), error);
    Check(WriteTileDataFile(folder + "/tiledata.mul", m_tiles, &error), error);
    if (m_bVerData || !m_patches.empty())
        Check(WriteVerDataFile(folder + "/verdata.mul", m_patches, &error), error);
}

void CClientFixture::Install(const std::string& folder) const
{
    Write(folder);
    // Comes before the folder is set, because the reset empties all the folders.
    ResetClientData();
    g_ClientFiles.m_sInstallDir = folder.c_str();
    // VERFILE_QTY means that all the files asked for opened; another value is the number of the
    // file that failed.
    int failed = g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA));
    if (failed != VERFILE_QTY)
        ADD_FAILURE() << "client fixture: cannot open " << CClientFiles::GetClientFileName(failed);
    try {
        LoadVerData();
    } catch (...) {
        // a test that writes a broken verdata.mul looks at the index itself
    }
}

void ResetClientData()
{
    g_ClientFiles.CloseClientFiles();
    g_ClientFiles.m_sInstallDir.Empty();
    g_ClientFiles.m_sExeDir.Empty();
    g_ClientFiles.m_sCDDir.Empty();
    g_VerData.RemoveAll();
    FreezeTickCount(std::nullopt);
    // Blocks cached from the closed files would otherwise answer for the next client.
    PurgeMapBlocks(0);
}
