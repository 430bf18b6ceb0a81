// Tile data records over arbitrary contents in every layout: a tiledata.mul of a known size (or
// of any size) holding fuzzed bytes at a fuzzed place, read through ReadInfo for fuzzed ids, with
// a version patch of a fuzzed group.
#include "clientdata/clientfiles.h"
#include "clientdata/mulwriter.h"
#include "clientdata/tiledatafile.h"
#include "clientdata/tileitemtype.h"
#include "clientdata/tileterraintype.h"
#include "clientdata/verdata.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The folder is made on the first call and kept in a static, so later inputs overwrite the same
// files; if mkdtemp fails, /tmp itself is used.
const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/talmormap-fuzz-tiles-XXXXXX";
        const char* made = mkdtemp(pattern);
        // Being static, the remover is destroyed at normal process exit, which deletes the folder
        // and its files; the error_code form keeps a failed deletion from throwing out of the
        // destructor.
        static struct CRemove
        {
            std::string path;
            ~CRemove()
            {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        } remover{made ? made : ""};
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

constexpr int64_t kSizes[] = {1036288, 1644544, 3188736, 1167360, 1841152, 2861056};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // Both are globals that live on between inputs, so they are emptied first; otherwise an
    // earlier input's patches or open files could change what this one does.
    g_ClientFiles.CloseClientFiles();
    g_VerData.RemoveAll();
    std::string path = Folder() + "/tiledata.mul";

    int64_t fileSize = input.ConsumeBool()
                           ? kSizes[input.ConsumeIntegralInRange<size_t>(0, std::size(kSizes) - 1)]
                           : input.ConsumeIntegralInRange<int64_t>(0, 4000000);
    // The place may equal the file size, and then none of the bytes survive. With a size of 1000
    // and a place of 990, a string of 50 bytes keeps its first 10 after the resize below.
    int64_t place = input.ConsumeIntegralInRange<int64_t>(0, fileSize);
    std::string bytes = input.ConsumeRandomLengthString(2048);
    CMulWriter writer;
    writer.Create(path);
    writer.SetLength(uint64_t(fileSize));
    writer.WriteAt(uint64_t(place), bytes.data(), bytes.size());
    writer.Close();
    std::filesystem::resize_file(path, uintmax_t(fileSize)); // bytes past the size are cut off

    CMulPatch patch{MUL_FILE_TILEDATA, input.ConsumeIntegralInRange<uint32_t>(0, 2600), {}};
    std::string patchBytes = input.ConsumeRandomLengthString(1400);
    patch.data.assign(patchBytes.begin(), patchBytes.end());
    WriteVerDataFile(Folder() + "/verdata.mul", {patch});

    g_ClientFiles.m_sInstallDir = Folder().c_str();
    g_ClientFiles.OpenClientFile(VERFILE_TILEDATA);
    g_ClientFiles.OpenClientFile(VERFILE_VERDATA);
    // A refused patch file is an expected outcome, so the exception ends here and the reads below
    // go on.
    try {
        LoadVerData();
    } catch (...) {
    }

    volatile uint64_t sum = 0;
    CTileDataLayout layout = TILEDATA_CLASSIC;
    sum = sum + CTileDataLayout::FromFileSize(input.ConsumeIntegral<int64_t>(), layout);
    while (input.remaining_bytes() >= 4) {
        // An id of -1 reaches the terrain type as 4294967295 and the item type as -1. Each has its
        // own try block, so that a throw for the terrain does not skip the item.
        int32_t id = input.ConsumeIntegral<int32_t>();
        try {
            CTileTerrainType land;
            land.ReadInfo(uint32_t(id));
            sum = sum + land.GetFlags() + land.GetTexture() + land.GetName()[0];
        } catch (...) {
        }
        try {
            CTileItemType item;
            item.ReadInfo(id);
            sum = sum + item.GetFlags() + item.GetAnim() + item.GetHeight() + item.GetName()[0];
        } catch (...) {
        }
    }
    return 0;
}
