// The program's command line of any arguments: a parse either succeeds with a client folder and a
// map script it can name, or fails with an error text.
#include "app/commandline.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    static const char* const kTokens[] = {"--client-dir", "--client-dir=", "--",      "--help", "-h", "-",
                                          "/tmp",         "/etc/passwd",   "map.scp", ""};
    QStringList arguments;
    while (input.remaining_bytes() > 0 && arguments.size() < 16) {
        if (input.ConsumeBool())
            arguments.append(QString::fromUtf8(kTokens[input.ConsumeIntegralInRange<size_t>(0, 9)]));
        else
            arguments.append(QString::fromUtf8(input.ConsumeRandomLengthString(64)));
    }
    CCommandLine commandLine;
    if (commandLine.Parse(arguments)) {
        if (!commandLine.GetError().isEmpty() ||
            (commandLine.HasClientDir() && commandLine.GetClientDir().isEmpty()))
            std::abort();
    } else if (commandLine.GetError().isEmpty()) {
        std::abort();
    }
    return 0;
}
