#include "foundation/cbackgroundwriter.h"

#include "foundation/csavefile.h"

#include <system_error>

CBackgroundWriter::CBackgroundWriter(CSaveFile& file) : m_file(file) {}

CBackgroundWriter::~CBackgroundWriter()
{
    Stop();
}

void CBackgroundWriter::WaitForBlock(std::unique_lock<std::mutex>& lock)
{
    m_changed.wait(lock, [this] { return !m_busy; });
}

void CBackgroundWriter::Write(std::vector<char>& block, size_t length)
{
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread([this] { WriteBlocks(); });
        } catch (const std::system_error&) {
            // No thread to be had: the block is written here, as it would be without one.
            m_file.Write(block.data(), length);
            return;
        }
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    WaitForBlock(lock);
    size_t size = block.size();
    m_inFlight.swap(block);
    m_inFlightLength = length;
    m_busy = true;
    lock.unlock();
    m_changed.notify_all();
    // The first exchange gives back the empty buffer the writer started with.
    if (block.size() < size)
        block.resize(size);
}

bool CBackgroundWriter::Finish(const std::vector<char>& block, size_t length)
{
    Stop();
    if (length > 0)
        m_file.Write(block.data(), length);
    return !m_file.HasFailed();
}

void CBackgroundWriter::Stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        WaitForBlock(lock);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
    m_stop = false;
}

void CBackgroundWriter::WriteBlocks()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_busy || m_stop; });
        if (!m_busy)
            return;
        lock.unlock();
        // A write that failed leaves the save file failed; it takes no more writes then.
        m_file.Write(m_inFlight.data(), m_inFlightLength);
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}
