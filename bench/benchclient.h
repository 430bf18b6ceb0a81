// The demo world's client files for the benchmarks that read blocks: opened from TM_DEMO_DIR with
// their version patches, and checked to cover the whole world.
#pragma once

#include "bench_util.h"

#include "clientdata/clientfiles.h"
#include "clientdata/verdata.h"
#include "foundation/mapconst.h"

#include <cstdio>
#include <string>

namespace bench {

// False, after a line on standard error that starts with `name`, when the files cannot serve.
inline bool OpenDemoClient(const char* name)
{
    const std::string dir = DataDir("TM_DEMO_DIR", "build/demo");
    const int64_t blocks = int64_t(BLOCK_COLS) * BLOCK_ROWS;
    g_ClientFiles.m_sInstallDir = dir.c_str();
    int failed = g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA));
    if (failed != VERFILE_QTY) {
        std::fprintf(stderr, "%s: cannot open %s in %s\n", name, CClientFiles::GetClientFileName(failed), dir.c_str());
        return false;
    }
    try {
        LoadVerData();
    } catch (...) {
        // the blocks are read without patches then
    }
    if (!g_ClientFiles.GetFile(VERFILE_MAP).GetMappedSpan(0, blocks * 196) ||
        !g_ClientFiles.GetFile(VERFILE_STAIDX).GetMappedSpan(0, blocks * 12)) {
        std::fprintf(stderr, "%s: map0.mul or staidx0.mul in %s is shorter than the world\n", name, dir.c_str());
        return false;
    }
    return true;
}

} // namespace bench
