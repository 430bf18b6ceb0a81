// talmormap-tool check MAPSCRIPT [--world WORLDSCRIPT] [--save OUT] [--verbose]: loads the scripts
// as the program does, shows every problem the loads log on standard error as it is logged, prints
// the counts of what was read, saves the map script as the program's save does, and ends with one
// summary line counting the logged lines per script and per kind. "Undefined keyword" lines (keys
// of world objects this program has no use for) are notes: grouped in one line at the end unless
// --verbose, and no problem. Exit code 0 when neither script logged a problem, 1 when one did (a
// world script without "[EOF]" is one), 2 for bad arguments or a file that cannot be opened or saved.
#include "cli/commands.h"

#include "foundation/ceventlog.h"
#include "foundation/cgfile.h"
#include "foundation/csavefile.h"
#include "world/cworldmodel.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* NOTE_KIND = "Undefined keyword";
// Keys named in the grouped note line.
constexpr size_t NOTE_KEYS_SHOWN = 8;

// The kind of a logged line: its text before the first name or number it reports.
std::string KindOf(const std::string& text)
{
    size_t end = 0;
    while (end < text.size() && text[end] != '\'' && text[end] != '\n' &&
           !std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '-' || text[end - 1] == ':'))
        --end;
    return text.substr(0, end);
}

// Counts of one script's logged lines, kind by kind in the order first met.
struct CScriptCounts
{
    std::vector<std::pair<std::string, int>> problems;
    int noteCount = 0;
    std::vector<std::string> noteKeys;

    void AddProblem(const std::string& kind)
    {
        for (auto& [known, count] : problems) {
            if (known == kind) {
                ++count;
                return;
            }
        }
        problems.emplace_back(kind, 1);
    }
    int GetProblemCount() const
    {
        int total = 0;
        for (const auto& entry : problems)
            total += entry.second;
        return total;
    }
};

// Passes every problem on to standard error at once and counts the lines of the script being read.
class CCountingLog : public CEventLog
{
public:
    explicit CCountingLog(bool verbose) : m_bVerbose(verbose) {}

    int OutputText(int, const char* text) override
    {
        std::string line(text);
        std::string kind = KindOf(line);
        bool note = kind == NOTE_KIND;
        if (!note || m_bVerbose) {
            std::fputs(text, stderr);
            std::fflush(stderr);
        }
        if (m_pCounts == nullptr)
            return 0;
        if (!note) {
            m_pCounts->AddProblem(kind);
            return 0;
        }
        ++m_pCounts->noteCount;
        size_t open = line.find('\'');
        size_t close = line.find('\'', open + 1);
        std::string key = open == std::string::npos || close == std::string::npos
                              ? std::string()
                              : line.substr(open + 1, close - open - 1);
        for (char& ch : key)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        bool known = false;
        for (const std::string& seen : m_pCounts->noteKeys)
            known = known || seen == key;
        if (!known)
            m_pCounts->noteKeys.push_back(key);
        return 0;
    }

    void CountInto(CScriptCounts* counts) { m_pCounts = counts; }

private:
    bool m_bVerbose;
    CScriptCounts* m_pCounts = nullptr;
};

// "N x Undefined keyword (K distinct keys: A, B, ...)".
std::string NoteLine(const CScriptCounts& counts)
{
    std::string line = std::to_string(counts.noteCount) + " x " + NOTE_KIND + " (" +
                       std::to_string(counts.noteKeys.size()) + " distinct key" +
                       (counts.noteKeys.size() == 1 ? "" : "s") + ": ";
    for (size_t i = 0; i < counts.noteKeys.size() && i < NOTE_KEYS_SHOWN; ++i)
        line += (i ? ", " : "") + counts.noteKeys[i];
    if (counts.noteKeys.size() > NOTE_KEYS_SHOWN)
        line += ", ...";
    return line + ")";
}

// "map script: 2 problems (1 x Conflicting region!, 1 x Bad rect!), 5 notes (5 x Undefined keyword)".
std::string SummaryOf(const char* script, const CScriptCounts& counts)
{
    int problems = counts.GetProblemCount();
    std::string text = std::string(script) + ": ";
    if (problems == 0) {
        text += "no problems";
    } else {
        text += std::to_string(problems) + (problems == 1 ? " problem (" : " problems (");
        for (size_t i = 0; i < counts.problems.size(); ++i)
            text += (i ? ", " : "") + std::to_string(counts.problems[i].second) + " x " + counts.problems[i].first;
        text += ")";
    }
    if (counts.noteCount > 0)
        text += ", " + std::to_string(counts.noteCount) + (counts.noteCount == 1 ? " note (" : " notes (") +
                std::to_string(counts.noteCount) + " x " + NOTE_KIND + ")";
    return text;
}

// Notices the world load's "no [EOF]" report, which the load's answer shares with "cannot open".
class CEndCheck : public CWorldObserver
{
public:
    void OnStatusText(const char* text) override
    {
        m_bNoEOF = true;
        m_sText = text;
    }
    bool m_bNoEOF = false;
    std::string m_sText;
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
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--world") == 0 || std::strcmp(arg, "--save") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return Refuse(std::string(arg) + " needs a file name");
            (arg[2] == 'w' ? worldPath : savePath) = argv[++i];
        } else if (std::strcmp(arg, "--verbose") == 0) {
            verbose = true;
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

    CCountingLog log(verbose);
    CLogSwap swap(&log);
    CScriptCounts mapCounts;
    log.CountInto(&mapCounts);
    errno = 0;
    bool mapLoaded = g_World.LoadMapScript(mapPath);
    const int openError = errno; // why the open failed: a missing file, a FIFO, a device
    log.CountInto(nullptr);
    if (!mapLoaded)
        return CommandFailure(
            "check",
            std::string("cannot open the map script '") + mapPath + "'" +
                (openError != 0 ? std::string(": ") + CGFile::DescribeError(openError) : ""),
            2);

    CScriptCounts worldCounts;
    if (worldPath != nullptr) {
        CEndCheck endCheck;
        g_World.AddObserver(&endCheck, WOR_MAINFRAME);
        log.CountInto(&worldCounts);
        bool loaded = g_World.LoadWorldScript(worldPath);
        log.CountInto(nullptr);
        g_World.RemoveObserver(&endCheck);
        if (!loaded && !endCheck.m_bNoEOF) {
            return CommandFailure("check", std::string("cannot open the world script '") + worldPath + "'",
                                  2);
        }
        if (!loaded) {
            // The program says so on its status line; here it is a problem of the world script.
            std::fprintf(stderr, "%s: the world script does not end with [EOF]\n", endCheck.m_sText.c_str());
            worldCounts.AddProblem(endCheck.m_sText);
        }
    }
    if (!verbose) {
        for (const CScriptCounts* counts : {&mapCounts, &worldCounts}) {
            if (counts->noteCount > 0)
                std::fprintf(stderr, "%s\n", NoteLine(*counts).c_str());
        }
    }
    std::fflush(stderr);

    std::printf("regions %d, groups %d, teleporters %d, moongates %d, locations %d, other sections %d, "
                "items %d, characters %d\n",
                g_World.m_RegionList.GetCount(), g_World.m_GroupList.GetCount(), g_World.GetTeleportCount(),
                g_World.m_MoonGates.GetCount(), g_World.m_LocationList.GetCount(),
                g_World.m_OtherSections.GetCount(), g_World.GetItemCount(), g_World.GetCharCount());

    if (savePath != nullptr && !g_World.SaveMapScript(savePath)) {
        std::fflush(stdout);
        const char* reason = CSaveFile::GetLastError();
        return CommandFailure(
            "check",
            *reason != '\0' ? reason : std::string("cannot save the map script to '") + savePath + "'", 2);
    }
    std::string summary = SummaryOf("map script", mapCounts);
    if (worldPath != nullptr)
        summary += "; " + SummaryOf("world script", worldCounts);
    std::printf("%s\n", summary.c_str());
    // A summary that did not reach its reader is no success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return CommandFailure("check", std::string("cannot write the summary: ") + std::strerror(errno), 2);
    return mapCounts.GetProblemCount() > 0 || worldCounts.GetProblemCount() > 0 ? 1 : 0;
}
