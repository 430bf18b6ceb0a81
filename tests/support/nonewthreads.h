// While it lives, the process may start no new thread (its user's process limit is set to 0), so
// that a test can see what the program does with no thread to be had. Only an unprivileged user is
// held by the limit; POSIX only.
#pragma once

#include <sys/resource.h>

#include <system_error>
#include <thread>

class CNoNewThreads
{
public:
    CNoNewThreads()
    {
        if (getrlimit(RLIMIT_NPROC, &m_saved) != 0)
            return;
        rlimit none = m_saved;
        none.rlim_cur = 0;
        m_limited = setrlimit(RLIMIT_NPROC, &none) == 0;
        try {
            std::thread([] {}).join();
        } catch (const std::system_error&) {
            m_refused = m_limited;
        }
    }
    ~CNoNewThreads() { Release(); }
    CNoNewThreads(const CNoNewThreads&) = delete;
    CNoNewThreads& operator=(const CNoNewThreads&) = delete;

    // Whether a new thread was refused, as the test needs it.
    bool Refused() const { return m_refused; }
    // Gives the limit back before the end of the scope.
    void Release()
    {
        if (m_limited)
            setrlimit(RLIMIT_NPROC, &m_saved);
        m_limited = false;
    }

private:
    rlimit m_saved{};
    bool m_limited = false;
    bool m_refused = false;
};
