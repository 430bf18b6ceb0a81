// Point text of any shape: parsing never fails, a point's own text form reads back the same and a
// valid point lies in a sector of the grid.
#include "foundation/cpointmap.h"
#include "foundation/mapconst.h"
#include "foundation/textutil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back('\0');

    CPointMap point;
    int parts = point.ParseText(text.data());
    if (parts < 0 || parts > 4)
        std::abort();

    char form[TEMP_STRING_SIZE];
    std::strcpy(form, point.FormatText());
    CPointMap again;
    again.ParseText(form);
    if (again != point)
        std::abort();
    if (point.IsValid() && (point.GetSectorIndex() < 0 || point.GetSectorIndex() >= SECTOR_QTY))
        std::abort();
    return 0;
}
