// Where the readers of the client files read from: a file table, the patch index made from its
// verdata.mul and the block index of its map when the map is a UOP container. The program reads
// g_ClientFiles with g_VerData and g_UopMap; a pass over the world on a worker thread reads a copy
// of its own (CClientSourceCopy), so it shares no file and no index with the user-interface
// thread, which may close and reopen the program's files at any time.
#pragma once

#include "clientdata/clientfiles.h"
#include "clientdata/uoversionblock.h"
#include "foundation/cgtypedarray.h"

class CUopMapFile;

class CClientSource
{
public:
    CClientSource(const CClientFiles& files, const CGTypedArray<CUOVersionBlock>& patches, const CUopMapFile& uopMap)
        : m_Files(files), m_Patches(patches), m_UopMap(uopMap)
    {
    }
    CClientSource(const CClientSource&) = delete;
    CClientSource& operator=(const CClientSource&) = delete;

    const CGFile& GetFile(int slot) const { return m_Files.GetFile(slot); }
    const CClientFiles& GetFiles() const { return m_Files; }
    const CGTypedArray<CUOVersionBlock>& GetPatches() const { return m_Patches; }
    // Open when map0.mul's slot holds a UOP container, whose blocks are read through it.
    const CUopMapFile& GetUopMap() const { return m_UopMap; }

    // The program's files and indices: g_ClientFiles, g_VerData and g_UopMap.
    static const CClientSource& Program();

private:
    const CClientFiles& m_Files;
    const CGTypedArray<CUOVersionBlock>& m_Patches;
    const CUopMapFile& m_UopMap;
};
