// The exception raised when a seek or read of a client data file fails; thrown by value.
#pragma once

#include <cstdint>

// The generic failure code, as a signed 32-bit value.
inline constexpr int32_t VORN_E_FAIL = static_cast<int32_t>(0x80004005u);

class CVornError
{
public:
    int32_t m_Priority;        // severity; the client data readers use 2
    int32_t m_Code;            // an operating-system error code, VORN_E_FAIL or -1
    const char* m_Description; // what failed, for example "VerData: Read"

    CVornError(int32_t priority, int32_t code, const char* description)
        : m_Priority(priority), m_Code(code), m_Description(description)
    {
    }
    CVornError(const CVornError&) = default;
    CVornError& operator=(const CVornError&) = default;
    virtual ~CVornError() = default;

    // Writes "Error Pri=%d, Code=%d(%s), Desc='%s'" with the system's message for the code, or
    // "Error Pri=%d, Code=%d, Desc='%s'" when the code is 0 or the system has no message for it;
    // cut to the buffer size. Always answers true.
    virtual bool GetErrorText(char* buffer, int bufferSize, unsigned* helpContext = nullptr) const;
};
