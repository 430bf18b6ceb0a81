// talmormap-tool check MAPSCRIPT [--world WORLDSCRIPT] [--save OUT]: loads the scripts as the
// program does, shows every event-log line on standard error as it is logged, prints one summary
// line, and saves the map script as the program's save does. Exit code 0 when the map script loaded
// without a logged line, 1 when lines were logged while loading it (or the world script lacks its
// "[EOF]"), 2 for bad arguments or a file that cannot be opened or saved.
#include "cli/commands.h"

#include "foundation/ceventlog.h"
#include "world/cworldmodel.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Passes every line on to standard error at once and counts them.
class CCountingLog : public CEventLog
{
public:
    int OutputText(int, const char* text) override
    {
        std::fputs(text, stderr);
        std::fflush(stderr);
        ++m_iLines;
        return 0;
    }
    int GetLines() const { return m_iLines; }

private:
    int m_iLines = 0;
};

// Notices the world load's "no [EOF]" report, which the load's answer shares with "cannot open".
class CEndCheck : public CWorldObserver
{
public:
    void OnStatusText(const char*) override { m_bNoEOF = true; }
    bool m_bNoEOF = false;
};

// Restores the process's log however the command ends.
class CLogSwap
{
public:
    explicit CLogSwap(CEventLog* log) : m_previous(g_pLog) { g_pLog = log; }
    ~CLogSwap() { g_pLog = m_previous; }
    CLogSwap(const CLogSwap&) = delete;
    CLogSwap& operator=(const CLogSwap&) = delete;

private:
    CEventLog* m_previous;
};

int Refuse(const std::string& message)
{
    return BadArguments("check", message, CHECK_USAGE);
}

} // namespace

int RunCheck(int argc, char** argv)
{
    const char* mapPath = nullptr;
    const char* worldPath = nullptr;
    const char* savePath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--world") == 0 || std::strcmp(arg, "--save") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return Refuse(std::string(arg) + " needs a file name");
            (arg[2] == 'w' ? worldPath : savePath) = argv[++i];
        } else if (arg[0] == '-' && arg[1] != '\0') {
            return Refuse(std::string("unknown option ") + arg);
        } else if (mapPath == nullptr && arg[0] != '\0') {
            mapPath = arg;
        } else {
            return Refuse(std::string("unexpected argument '") + arg + "'");
        }
    }
    if (mapPath == nullptr)
        return Refuse("no map script named");

    CCountingLog log;
    CLogSwap swap(&log);
    if (!g_World.LoadMapScript(mapPath)) {
        return CommandFailure("check", std::string("cannot open the map script '") + mapPath + "'", 2);
    }
    int mapLines = log.GetLines();

    bool worldFailed = false;
    if (worldPath != nullptr) {
        CEndCheck endCheck;
        g_World.AddObserver(&endCheck, WOR_MAINFRAME);
        bool loaded = g_World.LoadWorldScript(worldPath);
        g_World.RemoveObserver(&endCheck);
        if (!loaded && !endCheck.m_bNoEOF) {
            return CommandFailure("check", std::string("cannot open the world script '") + worldPath + "'",
                                  2);
        }
        worldFailed = !loaded;
    }

    std::printf("regions %d, groups %d, teleporters %d, moongates %d, locations %d, other sections %d, "
                "items %d, characters %d\n",
                g_World.m_RegionList.GetCount(), g_World.m_GroupList.GetCount(), g_World.GetTeleportCount(),
                g_World.m_MoonGates.GetCount(), g_World.m_LocationList.GetCount(),
                g_World.m_OtherSections.GetCount(), g_World.GetItemCount(), g_World.GetCharCount());
    std::fflush(stdout);

    if (savePath != nullptr && !g_World.SaveMapScript(savePath)) {
        return CommandFailure("check", std::string("cannot save the map script to '") + savePath + "'", 2);
    }
    return mapLines > 0 || worldFailed ? 1 : 0;
}
