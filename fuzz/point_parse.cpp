// Point text of any shape: parsing never fails, a point's own text form reads back the same and a
// valid point lies in a sector of the grid. The numbers that do not fit their places are found
// alike whether the text is split at bare commas or at commas with white space around them, and a
// point's own text form has none.
#include "foundation/cpointmap.h"
#include "foundation/mapconst.h"
#include "foundation/textutil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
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
    if (CPointBase::FindFieldsOutOfRange(form) != 0)
        std::abort();

    std::string_view input(reinterpret_cast<const char*>(data), size);
    bool plain = input.find_first_not_of("0123456789,-") == std::string_view::npos;
    if (plain) {
        std::string spaced;
        for (char ch : input)
            spaced += ch == ',' ? std::string(" , ") : std::string(1, ch);
        if (CPointBase::FindFieldsOutOfRange(input) != CPointBase::FindFieldsOutOfRange(spaced))
            std::abort();
    }
    return 0;
}
