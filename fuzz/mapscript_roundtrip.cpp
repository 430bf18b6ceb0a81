// Any bytes as a map script: loading never fails once the file opens, a save of a loaded save is
// the same file (load, save S1, load S1, save S2: S2 equals S1 byte for byte), and S1 keeps every
// line the input held: each section header, key line and comment line the reader meets comes back
// as it was read, and what follows "[EOF]" comes back whole.
#include "foundation/ceventlog.h"
#include "silentlog.h"
#include "foundation/textutil.h"
#include "script/cscript.h"
#include "world/cworldmodel.h"
#include "scriptfolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Every line the reader meets, with its comment, counted; and the text after "[EOF]".
struct CLines
{
    std::map<std::string, int> lines;
    std::string afterEnd;
};

void Count(CLines& lines, const CGString& gathered)
{
    std::string_view text = gathered.View();
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty())
            ++lines.lines[std::string(line)];
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

CLines ReadLines(const std::string& path)
{
    CLines lines;
    CScript script;
    if (!script.Open(path.c_str()))
        std::abort();
    script.SetKeepComments(true);
    CGString gathered;
    auto countLine = [&] {
        script.TakeComments(gathered);
        Count(lines, gathered);
        ++lines.lines[std::string((script.GetLineText() + script.GetLineComment()).View())];
    };
    while (script.SeekNextSection()) {
        countLine();
        while (script.ReadKeyLine())
            countLine();
    }
    script.TakeComments(gathered);
    Count(lines, gathered);
    if (CompareNoCase(script.GetKey(), "EOF") == 0) {
        ++lines.lines[std::string((script.GetLineText() + script.GetLineComment()).View())];
        CGString rest;
        script.ReadRest(rest);
        lines.afterEnd = rest.View();
    }
    return lines;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ComposeSavesOnThisThread();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CSilentLog s_log;
    static CScriptFolder s_folder("fuzz-mapscript");
    g_pLog = &s_log;
    const std::string input = s_folder.path + "/in.scp";
    const std::string first = s_folder.path + "/s1.scp";
    const std::string second = s_folder.path + "/s2.scp";
    {
        std::FILE* file = std::fopen(input.c_str(), "wb");
        if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
            std::abort();
    }
    Check(g_World.LoadMapScript(input.c_str()) && g_World.SaveMapScript(first.c_str()));
    Check(g_World.LoadMapScript(first.c_str()) && g_World.SaveMapScript(second.c_str()));
    Check(ReadScriptFile(second) == ReadScriptFile(first));

    CLines read = ReadLines(input);
    CLines saved = ReadLines(first);
    for (const auto& [line, count] : read.lines) {
        auto found = saved.lines.find(line);
        Check(found != saved.lines.end() && found->second >= count);
    }
    Check(saved.afterEnd == read.afterEnd);
    return 0;
}
