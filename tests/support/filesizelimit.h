// While it lives, the files the process writes may grow to `bytes` bytes only (its file size
// limit), and a write past that fails with "File too large" instead of ending the process: a full
// disk for a test. POSIX only.
#pragma once

#include <sys/resource.h>

#include <csignal>

class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
            return;
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~CFileSizeLimit() { Release(); }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    // Whether the limit holds, as the test needs it.
    bool IsSet() const { return m_set; }
    // Gives the limit and the signal back before the end of the scope (before a test's report is
    // written, which the limit could cut).
    void Release()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_saved);
        if (m_previous != SIG_ERR)
            std::signal(SIGXFSZ, m_previous);
        m_set = false;
        m_previous = SIG_ERR;
    }

private:
    rlimit m_saved{};
    void (*m_previous)(int) = SIG_ERR;
    bool m_set = false;
};
