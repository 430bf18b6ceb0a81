#include "foundation/cvornerror.h"

#include <cstdio>
#include <cstring>

bool CVornError::GetErrorText(char* buffer, int bufferSize, unsigned*) const
{
    if (buffer == nullptr || bufferSize <= 0)
        return true;
    const char* description = m_Description ? m_Description : "";
    // strerrordesc_np answers null for a number the system has no message for.
    const char* systemText = m_Code != 0 ? strerrordesc_np(m_Code) : nullptr;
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
