// Any text as a key: an object answers it (or declines) without touching the key, and loading it
// as a key line logs or accepts it.
#include "foundation/ceventlog.h"
#include "script/cscript.h"
#include "script/cscriptobj.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class CQuietLog : public CEventLog
{
public:
    int OutputText(int, const char*) override { return 0; }
};

class CFuzzObj : public CScriptObj
{
public:
    const char* GetName() const override { return "fuzz"; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietLog quiet;
    g_pLog = &quiet;

    std::string key(reinterpret_cast<const char*>(data), size);
    std::string before = key;
    CFuzzObj object;
    CGString value;
    object.GetKeyValue(key.c_str(), value, nullptr);
    if (key != before)
        std::abort();

    // The key split at its first space, as a one-line script.
    size_t space = key.find(' ');
    CScript line(key.substr(0, space).c_str(), space == std::string::npos ? "" : key.c_str() + space + 1);
    object.ApplyVerb(line, nullptr);
    return 0;
}
