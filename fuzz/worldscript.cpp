// Any bytes as a world script: the load never crashes, every object kept lies on the map in the
// sector of its position, in the list its id chooses, and no contained item outlives the load;
// what the load dropped is recorded in file order, each object for a reason it has.
#include "foundation/ceventlog.h"
#include "silentlog.h"
#include "world/cobjbase.h"
#include "world/cworldmodel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void CheckList(const CGObList& list, int sector, bool items)
{
    for (CGObListRec* rec = list.GetHead(); rec != nullptr; rec = rec->GetNext()) {
        auto* object = static_cast<CObjBase*>(rec);
        if (!object->GetTopPoint().IsValid() || object->GetTopPoint().GetSectorIndex() != sector ||
            object->IsItemUID() != items)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CSilentLog s_log;
    g_pLog = &s_log;
    static std::string path = [] {
        std::atexit(
            [] { std::remove(("/tmp/fuzz-worldscript-" + std::to_string(getpid()) + ".scp").c_str()); });
        return "/tmp/fuzz-worldscript-" + std::to_string(getpid()) + ".scp";
    }();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    g_World.LoadWorldScript(path.c_str());
    if (g_World.m_ObjContained.GetCount() != 0)
        std::abort();
    for (int i = 0; i < SECTOR_QTY; ++i) {
        CheckList(g_World.GetSector(i).m_Items, i, true);
        CheckList(g_World.GetSector(i).m_Chars, i, false);
    }
    int line = 0;
    for (const CDroppedObject& dropped : g_World.GetDroppedObjects()) {
        bool reasonHeld = dropped.reason == CDroppedObject::OFF_MAP
                              ? !dropped.point.IsValid()
                              : !dropped.isChar && dropped.container != UID_UNSET;
        if (!reasonHeld || dropped.line < line)
            std::abort();
        line = dropped.line;
    }
    return 0;
}
