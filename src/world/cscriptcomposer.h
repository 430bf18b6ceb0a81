// Composes a script saved as a row of pieces on several threads and writes it to the save file in
// order: the pieces are cut into runs, each run is composed into a buffer of its own by whichever
// thread takes it, and the caller's thread writes the runs one after the other as they are done,
// composing runs itself while the one it has to write next is still being composed. A large map
// script is so saved in about the time its bytes take to write. A script of one run, or a save
// allowed one thread, is composed on the caller's thread straight into the file.
#pragma once

#include <cstddef>
#include <functional>

class CMapScriptWriter;
class CSaveFile;

class CScriptComposer
{
public:
    // How a save is cut up: a run ends once its pieces weigh `runWeight` (a piece weighs about
    // its lines), a long section is cut into pieces of `sectionLines` lines, and at most `threads`
    // threads compose (0: as many as the machine has, up to 8).
    struct CSplit
    {
        int threads = 0;
        int runWeight = 4096;
        int sectionLines = 1024;
    };
    static CSplit GetSplit();
    // For every save after it (tests cut small scripts as finely as large ones are cut).
    static void SetSplit(const CSplit& split);

    // Writes pieces 0 to count - 1 to the file in order; `weigh` answers a piece's weight without
    // looking into its record, `write` writes the piece (from any thread; pieces do not share
    // what they change). False when a write failed or a piece could not be composed.
    static bool Write(CSaveFile& file, size_t count, const std::function<int(size_t)>& weigh,
                      const std::function<void(size_t, CMapScriptWriter&)>& write);
};
