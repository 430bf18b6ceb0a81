/*
 * Finds the client's folders and opens its data files into fixed slots that the rest of the
 * program reads through g_ClientFiles. LocateInstall fills the exe and CD folders from the system
 * registry or a Wine prefix; OpenClientFile then tries a slot's remembered path and, through
 * TryFolders, each folder in turn. Every attempt ends in TryOpen, which also keeps g_UopMap in
 * step with the map slot. Folders changed later reach an already opened slot only after
 * CloseClientFiles has cleared its path.
 */
#include "clientdata/clientfiles.h"

#include "clientdata/uopmapfile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "clientdata/wineprefix.h"
#endif

CClientFiles g_ClientFiles;

namespace {

// Indexed by VERFILE_TYPE, so the order must match the enum; the seven nulls hold the places of
// the empty slots 23 to 29.
const char* const kClientFileNames[VERFILE_QTY] = {
    "map0.mul",     "staidx0.mul", "statics0.mul", "artidx.mul",   "art.mul",     "anim.idx",    "anim.mul",
    "soundidx.mul", "sound.mul",   "texidx.mul",   "texmaps.mul",  "gumpidx.mul", "gumpart.mul", "multi.idx",
    "multi.mul",    "skills.idx",  "skills.mul",   "radarcol.mul", "fonts.mul",   "palette.mul", "light.mul",
    "lightidx.mul", "verdata.mul", nullptr,        nullptr,        nullptr,       nullptr,       nullptr,
    nullptr,        nullptr,       "tiledata.mul", "animdata.mul", "hues.mul",
};

// Registry values are read into a buffer of this size; a longer value is a failed read.
constexpr int kRegistryValueBuffer = 260;

// "ExePath" holds the client program itself: its folder is everything before the last backslash.
CGString FolderOfProgram(const char* exePath)
{
    // "C:\Games\client.exe" becomes "C:\Games"; text without a backslash is returned whole.
    CGString path(exePath);
    int cut = path.ReverseFind('\\');
    return cut < 0 ? path : path.Left(cut);
}

} // namespace

#ifdef _WIN32

namespace {

bool ReadRegistryString(HKEY key, const char* name, CGString& value)
{
    char buffer[kRegistryValueBuffer];
    DWORD type = 0;
    DWORD size = sizeof buffer;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    // The registry may store a string with or without its terminator, and the size counts it when
    // present. A full buffer of 260 bytes passes only if the last one is the terminator, which
    // leaves at most 259 characters.
    if (size > 0 && buffer[size - 1] == '\0')
        --size;
    else if (size >= sizeof buffer)
        return false; // no room left for the terminator
    value = CGString(buffer, int(size));
    return true;
}

} // namespace

bool CClientFiles::LocateInstall()
{
    // A 32-bit client's installer writes to the 32-bit view of a 64-bit system.
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, CLIENT_REGISTRY_KEY, 0, KEY_READ | KEY_WOW64_64KEY, &key) !=
            ERROR_SUCCESS &&
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, CLIENT_REGISTRY_KEY, 0, KEY_READ | KEY_WOW64_32KEY, &key) !=
            ERROR_SUCCESS)
        return false;
    CGString value;
    // A value that is missing or unreadable leaves its folder as it was; the key itself was found,
    // so the answer is still true.
    if (ReadRegistryString(key, "ExePath", value))
        m_sExeDir = FolderOfProgram(value);
    if (ReadRegistryString(key, "InstCDPath", value))
        m_sCDDir = value;
    RegCloseKey(key);
    return true;
}

#else

bool CClientFiles::LocateInstall()
{
    // A 32-bit client's installer writes below Wow6432Node in a 64-bit prefix.
    CWinePrefix prefix(CWinePrefix::DefaultFolder());
    CWinePrefix::CValues values;
    if (!prefix.ReadKey(CLIENT_REGISTRY_KEY, values) &&
        !prefix.ReadKey("Software\\Wow6432Node\\Origin Worlds Online\\Ultima Online\\1.0", values))
        return false;
    // Holds the Wine values to the same limit as the registry read: text of 259 characters passes,
    // 260 counts as missing.
    auto stringValue = [&values](const char* name) -> const CWinePrefix::CValue* {
        auto found = values.find(name);
        if (found == values.end() || !found->second.bString ||
            found->second.text.GetLength() >= kRegistryValueBuffer)
            return nullptr;
        return &found->second;
    };
    // The program name is cut off while the path is still a Windows one, since FolderOfProgram
    // looks for a backslash.
    if (const CWinePrefix::CValue* exe = stringValue("ExePath"))
        m_sExeDir = prefix.ToHostPath(FolderOfProgram(exe->text));
    if (const CWinePrefix::CValue* cd = stringValue("InstCDPath"))
        m_sCDDir = prefix.ToHostPath(cd->text);
    return true;
}

#endif

const char* CClientFiles::GetClientFileName(int index)
{
    if (index < 0 || index >= VERFILE_QTY)
        return nullptr;
    return kClientFileNames[index];
}

CGString CClientFiles::JoinPath(const char* folder, const char* name)
{
    CGString path(folder);
    // An empty folder gets no separator, which would otherwise turn the bare name into a path from
    // the root.
    if (!path.IsEmpty()) {
        char last = path.GetAt(path.GetLength() - 1);
        if (last != '\\' && last != '/') {
#ifdef _WIN32
            // The folder's own style: a folder written with forward slashes keeps them.
            path += path.Find('/') >= 0 && path.Find('\\') < 0 ? '/' : '\\';
#else
            path += '/';
#endif
        }
    }
    path += name;
    return path;
}

CGString CClientFiles::GetClientFilePath(int index) const
{
    return JoinPath(m_sExeDir, GetClientFileName(index));
}

bool CClientFiles::TryOpen(int index, const CGString& path)
{
    if (!m_File[index].Open(path, OPENF_READ | OPENF_CLIENTDATA))
        return false;
    // g_UopMap must follow whichever map was opened last: a plain map0.mul closes it, so that no
    // blocks are taken from an earlier container. The slot counts as open even when the container
    // can't be read; GetClientFileNotes then reports g_UopMap's error.
    if (index == VERFILE_MAP && CUopMapFile::IsUopPath(path))
        g_UopMap.Open(m_File[index]);
    else if (index == VERFILE_MAP)
        g_UopMap.Close();
    return true;
}

bool CClientFiles::OpenClientFile(int index)
{
    if (index < 0 || index >= VERFILE_QTY)
        return false;
    CGFile& file = m_File[index];
    if (file.IsOpen())
        return true;
    // Copied before the attempt, because opening works on the same file object that holds the
    // path.
    CGString remembered = file.GetFilePath();
    if (!remembered.IsEmpty() && TryOpen(index, remembered))
        return true;
    const char* name = GetClientFileName(index);
    if (name == nullptr)
        return false;
    // All folders are searched for map0.mul before any is searched for the container, so a
    // map0.mul in the CD folder wins over a container in the install folder.
    if (TryFolders(index, name))
        return true;
    // A newer client keeps the map in a UOP container instead.
    return index == VERFILE_MAP && TryFolders(index, CUopMapFile::FILE_NAME);
}

bool CClientFiles::TryFolders(int index, const char* name)
{
    // Skipped when unset, as JoinPath would otherwise yield the bare file name.
    if (!m_sInstallDir.IsEmpty() && TryOpen(index, JoinPath(m_sInstallDir, name)))
        return true;
    return TryOpen(index, JoinPath(m_sExeDir, name)) || TryOpen(index, JoinPath(m_sCDDir, name));
}

int CClientFiles::OpenClientFiles(uint32_t mask)
{
    for (int index = 0; index < VERFILE_QTY; ++index) {
        // The index test comes first because shifting a 32-bit value by 32 is undefined; slot 32
        // therefore can't be asked for by mask. CLIENT_FILES_MAP_MASK, 0x40020007, has bits 0, 1,
        // 2, 17 and 30 set.
        if (index >= 32 || !(mask & (uint32_t(1) << index)) || GetClientFileName(index) == nullptr)
            continue;
        // Stops at the first failure; slots opened before it stay open.
        if (!OpenClientFile(index) && index != VERFILE_VERDATA)
            return index;
    }
    return VERFILE_QTY;
}

void CClientFiles::CloseClientFiles()
{
    // Closed before the slots, since it reads through the map slot's file.
    g_UopMap.Close();
    for (CGFile& file : m_File) {
        file.Close();
        file.SetFilePath("");
    }
}
