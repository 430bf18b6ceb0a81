// Rectangle text of any shape: parsing normalises, a map rectangle stays inside the map, the text
// form reads back the same and the sector walk ends inside the sector grid.
#include "foundation/cgrect.h"
#include "foundation/crectmap.h"
#include "foundation/mapconst.h"
#include "foundation/textutil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void CheckSectors(const CGRect& rect)
{
    for (int i = 0;; ++i) {
        int sector = rect.GetSectorAt(i);
        if (sector < 0)
            return;
        if (sector >= SECTOR_QTY || i >= SECTOR_QTY)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back('\0');

    CGRect rect;
    int parts = rect.ParseText(text.data());
    if (parts < 0 || parts > 4 || rect.left > rect.right || rect.top > rect.bottom)
        std::abort();
    CGRect again;
    again.ParseText(rect.FormatText());
    if (again != rect)
        std::abort();
    CheckSectors(rect);
    for (int dir = 0; dir <= 8; ++dir)
        (void)rect.GetCorner(dir);

    CRectMap onMap;
    onMap.ParseText(text.data());
    if (onMap.left < 0 || onMap.top < 0 || onMap.right > MAP_SIZE_X || onMap.bottom > MAP_SIZE_Y)
        std::abort();
    CheckSectors(onMap);
    return 0;
}
