// A large world script is read in parts on several threads; whatever the script holds, the load
// must give exactly what reading it in order on one thread gives.
#include "world/worldfixture.h"

#include "support/mappedfiles.h"

#include "world/cobjbase.h"

#include <cstdio>
#include <random>
#include <tuple>

namespace {

// Everything a load leaves that can be seen: its answer, the objects of every sector list in
// list order, what it dropped, the log lines and the progress told (with the lines logged by then).
struct LoadResult
{
    bool answer = false;
    std::vector<std::string> objects;
    std::vector<std::string> dropped;
    std::vector<std::string> logged;
    std::vector<std::tuple<int64_t, int64_t, int>> progress;
    int parts = 0;
};

std::string Describe(const CObjBase& object)
{
    const CPointMap& p = object.GetTopPoint();
    char text[128];
    std::snprintf(text, sizeof text, "%04x %08x %04x %d,%d,%d,%d ", object.GetID(), object.GetUID(),
                  object.GetColor(), p.x, p.y, p.z, p.map);
    return text + std::string(object.GetName());
}

struct ProgressRecorder : CWorldObserver
{
    explicit ProgressRecorder(const CLogCapture& log) : log(log) {}
    void OnLoadProgress(int64_t position, int64_t length) override
    {
        calls.emplace_back(position, length, log.GetCount());
    }
    const CLogCapture& log;
    std::vector<std::tuple<int64_t, int64_t, int>> calls;
};

LoadResult Load(const std::string& path, int threads, CLogCapture& log)
{
    LoadResult result;
    ProgressRecorder recorder(log);
    g_World.AddObserver(&recorder);
    g_World.SetWorldLoadThreads(threads);
    log.Clear();
    result.answer = g_World.LoadWorldScript(path.c_str());
    g_World.SetWorldLoadThreads(0);
    g_World.RemoveObserver(&recorder);
    result.progress = recorder.calls;
    result.logged = log.GetTexts();
    result.parts = g_World.GetWorldLoadParts();
    for (int i = 0; i < SECTOR_QTY; ++i) {
        for (CGObList* list : {static_cast<CGObList*>(&g_World.GetSector(i).m_Items),
                               static_cast<CGObList*>(&g_World.GetSector(i).m_Chars)}) {
            result.objects.push_back("sector " + std::to_string(i));
            for (CGObListRec* rec = list->GetHead(); rec != nullptr; rec = rec->GetNext())
                result.objects.push_back(Describe(*static_cast<CObjBase*>(rec)));
            // The back links too: the tail, walked backwards, gives the list reversed.
            size_t forward = result.objects.size();
            for (CGObListRec* rec = list->GetTail(); rec != nullptr; rec = rec->GetPrev())
                result.objects.push_back(Describe(*static_cast<CObjBase*>(rec)));
            std::reverse(result.objects.begin() + forward, result.objects.end());
        }
    }
    for (const CDroppedObject& d : g_World.GetDroppedObjects()) {
        char text[160];
        std::snprintf(text, sizeof text, "%d %d %04x %08x %08x %d,%d line %d ", d.reason, d.isChar, d.id,
                      d.uid, d.container, d.point.x, d.point.y, d.line);
        result.dropped.push_back(text + d.name);
    }
    return result;
}

// A world script of about `bytes` bytes with every kind of line a part could read otherwise than
// the whole: unknown keys, keys after a trigger, contained items whose container is read before,
// after or never, objects off the map, other sections, comments, blank lines, both line ends,
// lines longer than the reader's line (one with a header in its second part), a NUL in a line
// and headers that are none (white space before the bracket).
std::string MakeScript(size_t bytes, unsigned seed)
{
    std::mt19937 random(seed);
    std::string text = "// a world save\n\n";
    uint32_t serial = 1;
    while (text.size() < bytes) {
        const char* end = random() % 3 == 0 ? "\n" : "\r\n";
        auto line = [&](const std::string& content) { text += content + end; };
        unsigned kind = random() % 100;
        bool item = random() % 3 != 0;
        char buffer[96];
        if (kind < 4) {
            line("[SECTOR " + std::to_string(random() % 50) + "]");
            line("COLOR=01");
            continue;
        }
        if (kind < 7) {
            line(std::string("// ") + std::string(random() % 200, 'c'));
            line("");
            continue;
        }
        std::snprintf(buffer, sizeof buffer, "[%s 0%x]", item ? "WORLDITEM" : "worldchar",
                      unsigned(random() % 0x4000));
        line(buffer);
        ++serial;
        if (random() % 10 != 0) {
            std::snprintf(buffer, sizeof buffer, "SERIAL=0%x", (item ? 0x40000000u : 0u) + serial);
            line(buffer);
        }
        line("NAME=object " + std::to_string(serial));
        if (kind < 15) {
            // A container that is read, or that is read later, or none.
            uint32_t container =
                0x40000000u + (kind < 10 ? serial - 1 - random() % 8 : serial + 1 + random() % 8);
            std::snprintf(buffer, sizeof buffer, "CONT=0%x",
                          kind < 13 ? container : 0x4FFFFF00u + serial % 200);
            line(buffer);
        }
        if (kind < 20)
            line(random() % 2 ? "P=7000,10" : "P=1000");
        else
            line("P=" + std::to_string(random() % 6144) + "," + std::to_string(random() % 4096) + "," +
                 std::to_string(int(random() % 100) - 50));
        if (kind % 5 == 0)
            line("AMOUNT=" + std::to_string(random() % 100));
        if (kind % 7 == 0)
            line("DESCRIPTION=x");
        if (kind % 11 == 0)
            line(" [WORLDITEM 05]");
        if (kind % 13 == 0) {
            line("ON=@Timer");
            line("NAME=after the trigger");
            line("HOLD=1");
        }
        if (kind == 42)
            line("NAME=" + std::string(5000, 'n'));
        if (kind == 43)
            line("NAME=" + std::string(4095 - 5, 'n') + "[WORLDITEM 0eed]");
        if (kind == 44)
            line(std::string("TIMER=5") + '\0' + "GONE=1");
        line("");
    }
    return text;
}

using WorldScriptParts = WorldTest;

TEST_F(WorldScriptParts, ReadingInPartsGivesWhatReadingInOrderGives)
{
    const std::string body = MakeScript(5 << 20, 17);
    // The script's end where a part starts: a long stretch without a header up to it.
    std::string boundary = body.substr(0, body.size() * 30 / 100);
    while (boundary.size() < body.size())
        boundary += "// no header here\n";
    struct Case
    {
        const char* what;
        std::string script;
        bool inParts;
    };
    const Case cases[] = {
        {"[EOF] at the end", body + "[EOF]\r\n", true},
        {"[eof] in the middle, sections after it", body.substr(0, body.size() / 2) + "[eof]\n" + body, true},
        {"[EOF] where a part starts", boundary + "[EOF]\n" + body, true},
        {"no [EOF]", body, true},
        {"an expression: read in order", body + "[WORLDITEM 0eed]\nCOLOR=1+2\nP=5,5\n" + body + "[EOF]\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_dir.WriteFile("world.scp", c.script);
        LoadResult inOrder = Load(path, 1, m_log);
        LoadResult inParts = Load(path, 4, m_log);
        EXPECT_EQ(inOrder.parts, 1);
        if (c.inParts && kFilesAreMapped)
            EXPECT_GE(inParts.parts, 3);
        else
            EXPECT_EQ(inParts.parts, 1);
        EXPECT_EQ(inParts.answer, inOrder.answer);
        EXPECT_GT(inOrder.objects.size(), 2u * SECTOR_QTY);
        EXPECT_TRUE(inParts.objects == inOrder.objects);
        EXPECT_FALSE(inOrder.dropped.empty());
        EXPECT_EQ(inParts.dropped, inOrder.dropped);
        EXPECT_FALSE(inOrder.logged.empty());
        EXPECT_EQ(inParts.logged, inOrder.logged);
        EXPECT_FALSE(inOrder.progress.empty());
        EXPECT_EQ(inParts.progress, inOrder.progress);
    }
}

} // namespace
