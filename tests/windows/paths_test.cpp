// Files on Windows: drive letters, backslashes and names beyond the single-byte code page, which
// reach the system through its wide-character calls; and files shared with other programs.
#include "foundation/cfiletext.h"
#include "foundation/cgfile.h"
#include "foundation/csavefile.h"
#include "support/tempdir.h"
#include "world/cworldmodel.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// UTF-8 text to the system's wide characters.
std::wstring Wide(const std::string& text)
{
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string Backslashed(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// Makes a folder below the test folder and a file in it, both named in UTF-8; answers the file's
// path with backslashes, as a Windows user types it.
std::string MakeFile(const CTempDir& dir, const std::string& folder, const std::string& name,
                     const std::string& bytes)
{
    std::filesystem::path folderPath = std::filesystem::path(Wide(dir.GetPath())) / Wide(folder);
    std::filesystem::create_directories(folderPath);
    std::ofstream out(folderPath / Wide(name), std::ios::binary);
    out << bytes;
    return Backslashed(dir.GetPath() + "/" + folder + "/" + name);
}

std::string ReadAll(CGFile& file)
{
    std::string bytes(size_t(file.GetLength()), '\0');
    int got = file.Read(bytes.data(), int(bytes.size()));
    bytes.resize(got < 0 ? 0 : size_t(got));
    return bytes;
}

} // namespace

TEST(WindowsPaths, DriveLettersBackslashesAndNamesBeyondTheCodePage)
{
    CTempDir dir;
    ASSERT_EQ(dir.GetPath()[1], ':') << "a temporary folder with a drive letter";
    struct Case
    {
        const char* folder;
        const char* name;
    } cases[] = {
        {"clienté", "map0.mul"},
        {"Jogos/über client", "radarcol.mul"},
        {"Клиент", "статика.mul"},
        {"with space", "file name.scp"},
    };
    for (const Case& c : cases) {
        std::string path = MakeFile(dir, c.folder, c.name, std::string("bytes of ") + c.name);
        CGFile binary;
        ASSERT_TRUE(binary.Open(path.c_str(), OPENF_READ)) << path;
        EXPECT_EQ(ReadAll(binary), std::string("bytes of ") + c.name) << path;
        CFileText text;
        ASSERT_TRUE(text.Open(path.c_str(), OPENF_READ)) << path;
        char line[64] = {};
        ASSERT_TRUE(text.ReadString(line, sizeof line)) << path;
        EXPECT_EQ(std::string(line), std::string("bytes of ") + c.name) << path;
    }
}

TEST(WindowsPaths, AMapScriptSavesWithCrLfIntoAFolderNamedBeyondTheCodePage)
{
    CTempDir dir;
    std::string path = MakeFile(dir, "Карта é", "talmormap.scp",
                                "[AREA Town]\r\nRECT=10,10,40,40\r\nP=20,20,0\r\n\r\n[EOF]\r\n");
    CWorldModel& world = g_World;
    ASSERT_TRUE(world.LoadMapScript(path.c_str()));
    ASSERT_NE(world.GetRegionHead(), nullptr);
    std::string saved = Backslashed(dir.GetPath()) + "\\Карта é\\saved.scp";
    ASSERT_TRUE(world.SaveMapScript(saved.c_str()));
    world.ClearMapScript();

    std::ifstream in(std::filesystem::path(Wide(saved)), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("[AREA Town]\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos) << "every line ends in CR LF";
}

TEST(WindowsPaths, AFileOpenForReadingCanBeWrittenByAnotherProgram)
{
    CTempDir dir;
    std::string path = MakeFile(dir, "shared", "statics0.mul", "0123456789");
    CGFile reader;
    ASSERT_TRUE(reader.Open(path.c_str(), OPENF_READ | OPENF_CLIENTDATA));

    // Another program (a patcher, the client) opens the same file for writing while we read it.
    HANDLE writer = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE) << "the reader must share the file for writing";
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(writer, "AB", 2, &written, nullptr));
    CloseHandle(writer);

    char bytes[4] = {};
    EXPECT_EQ(reader.ReadAt(0, bytes, 4), 4);
}

TEST(WindowsPaths, ASaveOfAScriptAnotherProgramHoldsOpenNeverDamagesIt)
{
    // The server may hold its script open. Whether the system lets a new file take its place
    // depends on the system; a save that cannot must keep the old file whole and say why.
    CTempDir dir;
    const std::string old = "[AREA A]\r\nRECT=1,1,9,9\r\n\r\n[EOF]\r\n";
    std::string path = MakeFile(dir, "server", "talmormap.scp", old);
    CWorldModel& world = g_World;
    ASSERT_TRUE(world.LoadMapScript(path.c_str()));
    world.CreateNewTeleport(CPointMap(100, 100));
    HANDLE server = CreateFileW(Wide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    bool saved = world.SaveMapScript(path.c_str());
    std::string error = CSaveFile::GetLastError();
    CloseHandle(server);
    world.ClearMapScript();

    std::ifstream in(std::filesystem::path(Wide(path)), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (saved) {
        EXPECT_NE(bytes.find("[TELEPORTERS]"), std::string::npos);
    } else {
        EXPECT_EQ(bytes, old) << "the old script stays whole";
        EXPECT_NE(error.find("talmormap.scp"), std::string::npos) << error;
    }
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(Wide(path)).parent_path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "no temporary file is left beside it";
}
