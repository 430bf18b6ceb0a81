// Saves a script on several threads: what the save gathers from the records first (ForEach), then
// the script itself (Write), composed as a row of pieces cut into runs, each run into a buffer of
// its own by whichever thread takes it, while the caller's thread writes the runs to the file one
// after the other as they are done. A large map script is so saved in about the time its bytes
// take to write. A script of one run, or a save allowed one thread, is composed on the caller's
// thread straight into the file. The threads start with the first work that has more than one
// part and wait for the next save's work from then on: awake between the works of one save
// until its writing, asleep between saves, holding nothing and never keeping the process from
// ending. The caller
// never waits for a thread that has found no work yet.
#pragma once

#include <cstddef>
#include <functional>

class CMapScriptWriter;
class CSaveFile;

class CScriptComposer
{
public:
    // How a save is cut up: a run ends once its pieces weigh `runWeight` (a piece weighs about
    // its lines; work is gathered in parts of as many records; the first runs are shorter, so
    // that the writing begins soon), a long section is cut into pieces
    // of `sectionLines` lines, and at most `threads` threads work (0: as many as the machine has,
    // up to 8).
    struct CSplit
    {
        int threads = 0;
        int runWeight = 4096;
        int sectionLines = 1024;
    };
    static CSplit GetSplit();
    // For every save after it (tests cut small scripts as finely as large ones are cut).
    static void SetSplit(const CSplit& split);

    // Takes the split as it stands, for all the work of one save.
    CScriptComposer();
    ~CScriptComposer();
    CScriptComposer(const CScriptComposer&) = delete;
    CScriptComposer& operator=(const CScriptComposer&) = delete;

    const CSplit& GetCut() const { return m_split; }
    // Calls `work` for 0 to count - 1, on several threads, and returns when every call has
    // returned. The first exception a call threw is thrown again here. The caller's thread first
    // does `meanwhile`, when given, while the other threads take the calls.
    void ForEach(size_t count, const std::function<void(size_t)>& work,
                 const std::function<void()>& meanwhile = {});
    // Writes pieces 0 to count - 1 to the file in order; `weigh` answers a piece's weight without
    // looking into its record, `write` writes the piece (from any thread; pieces do not share
    // what they change). False when a write failed or a piece could not be composed.
    bool Write(CSaveFile& file, size_t count, const std::function<int(size_t)>& weigh,
               const std::function<void(size_t, CMapScriptWriter&)>& write);

private:
    // The threads besides the caller's that the split allows.
    size_t GetHelpers() const;
    // The threads done with a work go to sleep from now on (the save's writing is handed out).
    void LetSleep();

    const CSplit m_split;
    bool m_keepsAwake;
};
