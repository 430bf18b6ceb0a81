// Writes the blocks of a save on a thread of its own, so that the next block is composed while the
// last one is copied into the file: a save of a large script then takes about as long as the
// longer of the two, not their sum. One block is in flight at a time, in the order handed over.
// The thread starts with the first block handed over, so a save of one block never starts it;
// where no thread can be started, the blocks are written by the caller.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

class CSaveFile;

class CBackgroundWriter
{
public:
    explicit CBackgroundWriter(CSaveFile& file);
    // Waits for the block in flight.
    ~CBackgroundWriter();
    CBackgroundWriter(const CBackgroundWriter&) = delete;
    CBackgroundWriter& operator=(const CBackgroundWriter&) = delete;

    // Hands the first `length` bytes of the block over to be written and gives back in `block` a
    // buffer of the same size to fill next, once the block before has been written.
    void Write(std::vector<char>& block, size_t length);
    // Writes the first `length` bytes of the block after the blocks handed over and waits for all
    // of them; false when any write has failed. The file is the caller's again after this.
    bool Finish(const std::vector<char>& block, size_t length);

private:
    void WriteBlocks();
    // Waits, under the lock, for the block in flight.
    void WaitForBlock(std::unique_lock<std::mutex>& lock);
    void Stop();

    CSaveFile& m_file;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<char> m_inFlight;
    size_t m_inFlightLength = 0;
    bool m_busy = false; // a block is in flight
    bool m_stop = false;
};
