#include "foundation/cvornerror.h"

#include <cstdio>
#include <cstring>

namespace {

// The system's message for an error number, or null when it has none.
const char* SystemErrorText(int code)
{
#ifdef _WIN32
    // The C runtime's table answers "Unknown error" for numbers it does not know.
    const char* text = std::strerror(code);
    return text != nullptr && std::strcmp(text, "Unknown error") != 0 ? text : nullptr;
#else
    return strerrordesc_np(code);
#endif
}

} // namespace

bool CVornError::GetErrorText(char* buffer, int bufferSize, unsigned*) const
{
    if (buffer == nullptr || bufferSize <= 0)
        return true;
    const char* description = m_Description ? m_Description : "";
    const char* systemText = m_Code != 0 ? SystemErrorText(m_Code) : nullptr;
    if (systemText != nullptr) {
        char message[1024];
        std::snprintf(message, sizeof message, "%s", systemText);
        size_t length = std::strlen(message);
        while (length > 0 && (message[length - 1] == '\n' || message[length - 1] == '\r'))
            message[--length] = '\0';
        std::snprintf(buffer, static_cast<size_t>(bufferSize), "Error Pri=%d, Code=%d(%s), Desc='%s'",
                      m_Priority, m_Code, message, description);
    } else {
        std::snprintf(buffer, static_cast<size_t>(bufferSize), "Error Pri=%d, Code=%d, Desc='%s'", m_Priority,
                      m_Code, description);
    }
    return true;
}
