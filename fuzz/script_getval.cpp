// Any text as an expression: the evaluator stays inside the text, never runs away on deep nesting
// and leaves the cursor within the text.
#include "foundation/ceventlog.h"
#include "script/cexpression.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class CQuietLog : public CEventLog
{
public:
    int OutputText(int, const char*) override { return 0; }
};

// Definitions that refer to themselves and to each other, so that names take the deep paths too.
void AddDefinitions()
{
    g_Exp.m_varDefs.SetKeyNumber("N", 5);
    g_Exp.m_varDefs.SetKeyValue("A", "A+1");
    g_Exp.m_varDefs.SetKeyValue("B", "{B B 3}");
    g_Exp.m_varDefs.SetKeyValue("C", "STRLEN(abc)*N");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietLog quiet;
    static bool defined = false;
    g_pLog = &quiet;
    if (!defined) {
        AddDefinitions();
        defined = true;
    }

    std::vector<char> text(data, data + size);
    text.push_back('\0');
    char* cursor = text.data();
    g_Exp.GetVal(cursor);
    if (cursor < text.data() || cursor > text.data() + size)
        std::abort();

    // The same text as the inside of a random set.
    std::vector<char> set(data, data + size);
    set.push_back('\0');
    cursor = set.data();
    int values[CExpression::MAX_SET_VALUES];
    int count = g_Exp.ReadSetValues(cursor, values, CExpression::MAX_SET_VALUES);
    if (count < 0 || count > CExpression::MAX_SET_VALUES || cursor < set.data() || cursor > set.data() + size)
        std::abort();
    return 0;
}
