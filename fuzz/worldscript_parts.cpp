// Any bytes as a world script, read in parts of a few bytes on several threads: the load gives
// what reading it in order gives, its answer, the objects in every sector list in their order,
// what it dropped and every line it logged.
#include "foundation/ceventlog.h"
#include "fuzzfiles.h"
#include "world/cobjbase.h"
#include "world/cworldmodel.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class CRecordingLog : public CEventLog
{
public:
    int OutputText(int level, const char* text) override
    {
        m_lines += std::to_string(level) + ' ' + text;
        return 0;
    }
    std::string m_lines;
};

// Everything the load leaves, as text.
std::string Load(const std::string& path, int threads, CRecordingLog& log)
{
    log.m_lines.clear();
    g_World.SetWorldLoadThreads(threads, 16);
    std::string result = g_World.LoadWorldScript(path.c_str()) ? "true\n" : "false\n";
    for (int i = 0; i < SECTOR_QTY; ++i) {
        for (const CGObList* list : {static_cast<const CGObList*>(&g_World.GetSector(i).m_Items),
                                     static_cast<const CGObList*>(&g_World.GetSector(i).m_Chars)}) {
            for (CGObListRec* rec = list->GetHead(); rec != nullptr; rec = rec->GetNext()) {
                auto* object = static_cast<CObjBase*>(rec);
                const CPointMap& p = object->GetTopPoint();
                result += std::to_string(i) + ' ' + std::to_string(object->GetID()) + ' ' +
                          std::to_string(object->GetUID()) + ' ' + std::to_string(object->GetColor()) + ' ' +
                          std::to_string(p.x) + ',' + std::to_string(p.y) + ',' + std::to_string(p.z) + ' ' +
                          object->GetName() + '\n';
            }
        }
    }
    for (const CDroppedObject& d : g_World.GetDroppedObjects())
        result += "dropped " + std::to_string(d.reason) + ' ' + std::to_string(d.uid) + ' ' +
                  std::to_string(d.container) + " line " + std::to_string(d.line) + ' ' + d.name + '\n';
    return result + log.m_lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CRecordingLog s_log;
    g_pLog = &s_log;
    WriteFuzzFile("world.scp", std::string(reinterpret_cast<const char*>(data), size));
    const std::string path = FuzzFolder() + "/world.scp";
    if (Load(path, 1, s_log) != Load(path, 4, s_log))
        std::abort();
    return 0;
}
