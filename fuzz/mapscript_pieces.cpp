// Any bytes as a map script, read in pieces at once (cut in as many places as the first byte
// says, before headers or anywhere after a plain key line as the second says), the regions made
// with their pieces, and in one piece from start to end, each region made in turn: the two loads
// log the same lines in the same order and save the same file.
#include "foundation/ceventlog.h"
#include "world/cmapscriptpiece.h"
#include "world/cworldmodel.h"
#include "scriptfolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class CRecordingLog : public CEventLog
{
public:
    int OutputText(int level, const char* text) override
    {
        lines.push_back(std::to_string(level) + text);
        return 0;
    }
    std::vector<std::string> lines;
};

// The lines logged by a load and the file a save then writes.
std::pair<std::vector<std::string>, std::string> LoadAndSave(const std::string& input, const std::string& output)
{
    static CRecordingLog s_log;
    g_pLog = &s_log;
    s_log.lines.clear();
    bool loaded = g_World.LoadMapScript(input.c_str());
    bool saved = g_World.SaveMapScript(output.c_str());
    if (!loaded || !saved)
        std::abort();
    return {s_log.lines, ReadScriptFile(output)};
}

} // namespace

// The save's buffers grow to the longest record it met: a first save of long records sizes them
// before the runs count what each allocates.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ComposeSavesOnThisThread();
    static CScriptFolder s_folder("fuzz-pieces-start");
    std::string script;
    for (int i = 0; i < 256; ++i)
        script += "[AREA " + std::string(600, char('a' + i % 26)) + "]\nRECT=0,0," + std::to_string(i + 1) +
                  ",9\nDEFNAME=" + std::string(600, 'd') + "\nGROUP=" + std::string(600, 'g') + "\nTAG.X=" +
                  std::string(600, 'x') + "\n";
    const std::string input = s_folder.path + "/start.scp";
    std::FILE* file = std::fopen(input.c_str(), "wb");
    if (file == nullptr || std::fwrite(script.data(), 1, script.size(), file) != script.size() || std::fclose(file) != 0)
        std::abort();
    LoadAndSave(input, s_folder.path + "/saved.scp");
    LoadAndSave(s_folder.path + "/saved.scp", s_folder.path + "/again.scp");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CScriptFolder s_folder("fuzz-pieces");
    if (size < 2)
        return 0;
    const std::string input = s_folder.path + "/in.scp";
    {
        std::FILE* file = std::fopen(input.c_str(), "wb");
        if (file == nullptr || std::fwrite(data + 2, 1, size - 2, file) != size - 2 || std::fclose(file) != 0)
            std::abort();
    }
    CMapScriptPiece::SetCutting(1, 1, 0);
    CMapScriptPiece::SetRegionsMadeApart(false);
    auto whole = LoadAndSave(input, s_folder.path + "/whole.scp");
    CMapScriptPiece::SetRegionsMadeApart(true);
    CMapScriptPiece::SetCutting(2 + data[0] % 14, 1, data[1] % 4 == 0 ? 0 : int64_t(1) << (data[1] % 17));
    auto pieces = LoadAndSave(input, s_folder.path + "/pieces.scp");
    if (pieces != whole)
        std::abort();
    return 0;
}
