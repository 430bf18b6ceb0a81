// A client source of its own: the files another file table has open, opened again at the same
// paths, and a patch index read from its own verdata.mul. A worker thread reads through one.
#pragma once

#include "clientdata/clientsource.h"
#include "clientdata/uopmapfile.h"

#include <cstdint>

class CClientSourceCopy
{
public:
    CClientSourceCopy() = default;
    CClientSourceCopy(const CClientSourceCopy&) = delete;
    CClientSourceCopy& operator=(const CClientSourceCopy&) = delete;

    // Opens the slots of `mask` (bits 0 to 31) that `from` has open, at the paths it opened them
    // at, builds the block index of a map that is a UOP container, then reads the patch index when verdata.mul is among them (a broken one leaves the index
    // empty). Answers the first slot of the mask that did not open, or VERFILE_QTY when all did; a
    // missing verdata.mul is no failure. Call it once, before handing the source to another thread.
    int Open(const CClientFiles& from, uint32_t mask);

    const CClientSource& GetSource() const { return m_Source; }

private:
    CClientFiles m_Files;
    CGTypedArray<CUOVersionBlock> m_Patches;
    CUopMapFile m_UopMap;
    CClientSource m_Source{m_Files, m_Patches, m_UopMap};
};
