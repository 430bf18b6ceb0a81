// Key lines and lists of any shape: SplitToken and SplitArgs stay inside the buffer, keep the
// separators out of the tokens and leave the rest trimmed.
#include "foundation/textutil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool Inside(const char* p, const std::vector<char>& buffer)
{
    return p >= buffer.data() && p < buffer.data() + buffer.size();
}

void CheckSplitToken(std::vector<char> buffer, const char* separators)
{
    char* rest = nullptr;
    bool split = SplitToken(buffer.data(), rest, separators);
    if (rest == nullptr || !Inside(rest, buffer))
        std::abort();
    const char* set = separators ? separators : "=, \t";
    size_t tokenLength = std::strlen(buffer.data());
    if (std::strcspn(buffer.data(), set) != tokenLength)
        std::abort(); // a separator inside the token
    if (!split && *rest != '\0')
        std::abort();
    size_t restLength = std::strlen(rest);
    if (restLength > 0 && (IsWhiteSpace(rest[0]) || IsWhiteSpace(rest[restLength - 1])))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the maximum count and the separator set.
    int maxCount = 1 + (data[0] & 7);
    const char* separators = (data[0] & 8) ? " ,\t" : nullptr;
    std::vector<char> buffer(data + 1, data + size);
    buffer.push_back('\0');

    CheckSplitToken(buffer, separators);

    char* args[8];
    int count = SplitArgs(buffer.data(), args, maxCount, separators);
    if (count < 0 || count > maxCount)
        std::abort();
    for (int i = 0; i < maxCount; ++i) {
        if ((i < count) != (args[i] != nullptr))
            std::abort();
        if (args[i] != nullptr && !Inside(args[i], buffer))
            std::abort();
    }
    return 0;
}
