/*
 * Checks argument text for the commands and opens the client folder. ParseNumber does the range
 * checks for ParseArea and ParseCodePage; OpenClientFolder works on the shared g_ClientFiles.
 */
#include "cli/arguments.h"

#include "cli/commands.h"
#include "clientdata/clientfilenotes.h"
#include "clientdata/clientfiles.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"
#include "foundation/mapconst.h"
#include "foundation/scriptcodepage.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

bool ParseNumber(const std::string& text, int low, int high, int& value)
{
    if (text.empty())
        return false;
    // strtol reports overflow only through errno and never clears it, so an old error would refuse
    // a good number.
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || number < low || number > high)
        return false;
    value = int(number);
    return true;
}

bool ParseArea(const std::string& text, int& x, int& y, int& width, int& height)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // An empty part is kept, so "1,2,3," has four parts and fails in ParseNumber.
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // The order matters: x and y must be parsed before they limit the width and height. On false,
    // some outputs may already be set.
    return parts.size() == 4 && ParseNumber(parts[0], 0, MAP_SIZE_X - 1, x) &&
           ParseNumber(parts[1], 0, MAP_SIZE_Y - 1, y) && ParseNumber(parts[2], 1, MAP_SIZE_X - x, width) &&
           ParseNumber(parts[3], 1, MAP_SIZE_Y - y, height);
}

bool ParseCodePage(const std::string& text)
{
    int number = 0;
    return ParseNumber(text, 1, 65535, number) && SetScriptCodePage(number);
}

int OpenClientFolder(const char* command, const std::string& dir)
{
    g_ClientFiles.m_sInstallDir = dir.c_str();
    // VERFILE_QTY means that no file failed; another value names the file that did.
    int failed = g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA));
    if (failed != VERFILE_QTY)
        return CommandFailure(
            command, std::string("can't open ") + CClientFiles::GetClientFileName(failed) + " in '" + dir + "'", 1);
    try {
        LoadVerData();
    } catch (const CVornError&) {
        // A broken patch file: the map is read without patches, as the program does.
    }
    LogClientFileNotes();
    return 0;
}
