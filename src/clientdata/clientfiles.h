// The client's data files: where the client is installed, and one open-file slot for each data file
// the client has, known by a fixed index (which is also the file id of the version patches).
#pragma once

#include "foundation/cgfile.h"
#include "foundation/cgstring.h"

#include <cstdint>

// Client file indices. 23 to 29 are empty slots without a file.
enum VERFILE_TYPE : int
{
    VERFILE_MAP = 0,     // "map0.mul"
    VERFILE_STAIDX = 1,  // "staidx0.mul"
    VERFILE_STATICS = 2, // "statics0.mul"
    VERFILE_ARTIDX = 3,
    VERFILE_ART = 4,
    VERFILE_ANIMIDX = 5,
    VERFILE_ANIM = 6,
    VERFILE_SOUNDIDX = 7,
    VERFILE_SOUND = 8,
    VERFILE_TEXIDX = 9,
    VERFILE_TEXMAPS = 10,
    VERFILE_GUMPIDX = 11,
    VERFILE_GUMPART = 12,
    VERFILE_MULTIIDX = 13,
    VERFILE_MULTI = 14,
    VERFILE_SKILLSIDX = 15,
    VERFILE_SKILLS = 16,
    VERFILE_RADARCOL = 17, // "radarcol.mul"
    VERFILE_FONTS = 18,
    VERFILE_PALETTE = 19,
    VERFILE_LIGHT = 20,
    VERFILE_LIGHTIDX = 21,
    VERFILE_VERDATA = 22,  // "verdata.mul"
    VERFILE_TILEDATA = 30, // "tiledata.mul"
    VERFILE_ANIMDATA = 31,
    VERFILE_HUES = 32,
    VERFILE_QTY = 33,
};

// The files a map needs: map0.mul, staidx0.mul, statics0.mul, radarcol.mul and tiledata.mul.
inline constexpr uint32_t CLIENT_FILES_MAP_MASK = 0x40020007;

// The registry key of the client install, under the local-machine root.
inline constexpr const char* CLIENT_REGISTRY_KEY = "Software\\Origin Worlds Online\\Ultima Online\\1.0";

class CClientFiles
{
public:
    CGString m_sInstallDir; // the "Install" setting; empty by default
    CGString m_sExeDir;     // folder of the client program ("ExePath" without its file name)
    CGString m_sCDDir;      // "InstCDPath"

    CClientFiles() = default;
    CClientFiles(const CClientFiles&) = delete;
    CClientFiles& operator=(const CClientFiles&) = delete;

    // Reads "ExePath" and "InstCDPath" of the client's registry key; false only when the key cannot
    // be opened (the folders then keep their values). Without a system registry the key is read
    // from the Wine prefix's system.reg and its paths are mapped onto the prefix's drives.
    bool LocateInstall();

    // The name of a client file index, or null for indices outside 0 to 32 and the empty 23 to 29.
    static const char* GetClientFileName(int index);
    // The exe folder joined with the name of the index.
    CGString GetClientFilePath(int index) const;

    // Opens one slot for reading: its remembered path, then the install, exe and CD folders; for
    // map0.mul, when no folder has it, map0LegacyMUL.uop the same way (g_UopMap then reads it).
    bool OpenClientFile(int index);
    // Opens the slots whose bits are set (bits 0 to 31); answers the first index that failed to open,
    // or 33 when all opened. A missing verdata.mul is not a failure.
    int OpenClientFiles(uint32_t mask);
    // Closes every slot and forgets its path, so the next opening searches the folders again.
    void CloseClientFiles();

    // The file object of a slot; the readers seek and read it directly. Callers pass 0 to 32.
    CGFile& GetFile(int index) { return m_File[index]; }
    const CGFile& GetFile(int index) const { return m_File[index]; }

    // A folder and a file name joined as the search does: the bare name for an empty folder, else
    // the folder and a separator (unless it already ends in one) and the name.
    static CGString JoinPath(const char* folder, const char* name);

private:
    bool TryOpen(int index, const CGString& path);
    bool TryFolders(int index, const char* name);

    CGFile m_File[VERFILE_QTY];
};

extern CClientFiles g_ClientFiles;
