/*
 * Reads a Wine folder from the host side, without Wine running: the values of one registry key
 * from the text of system.reg, and the host path behind a Windows path. ReadKey goes through the
 * file line by line and uses ReadEscaped for key names, value names and string data alike.
 * ToHostPath starts at the folder of the drive and matches the path against the disk part by part.
 * Both work from m_folder and read the disk anew on each call.
 */
#include "clientdata/wineprefix.h"

#include "foundation/textutil.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Reads an escaped registry text from `pos` up to the unescaped `end` character, which is skipped.
// Wine writes "\\" and "\"" for themselves, C escapes for control characters, "\x" with up to 4 hex
// digits for characters above 127 and octal for other control characters. Characters beyond the
// 8-bit set become '?'. False when the line ends first.
bool ReadEscaped(const std::string& line, size_t& pos, char end, std::string& text)
{
    text.clear();
    while (pos < line.size()) {
        char ch = line[pos++];
        if (ch == end)
            return true;
        // A backslash that ends the line is kept as text; the line then ends without the end
        // character, and the result is false.
        if (ch != '\\' || pos >= line.size()) {
            text.push_back(ch);
            continue;
        }
        ch = line[pos++];
        unsigned code = 0;
        if (ch == 'x') {
            int digits = 0;
            // Stops after four digits, so in "\x00e9a" the code is 0xE9 and the "a" stays as text.
            while (digits < 4 && pos < line.size() &&
                   HexDigitValue(static_cast<unsigned char>(line[pos])) >= 0) {
                code = code * 16 + unsigned(HexDigitValue(static_cast<unsigned char>(line[pos++])));
                ++digits;
            }
        } else if (ch >= '0' && ch <= '7') {
            code = unsigned(ch - '0');
            // Up to three octal digits count: "\101" gives 65, the letter A.
            for (int digits = 1; digits < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7';
                 ++digits)
                code = code * 8 + unsigned(line[pos++] - '0');
        } else {
            static const char kLetters[] = "abtnvfre";
            static const char kCodes[] = {7, 8, 9, 10, 11, 12, 13, 27};
            // A character not in the table stands for itself, which is how an escaped backslash or
            // quote comes out. Being consumed here, an escaped quote does not end the text. The
            // two arrays run in parallel: "n" is the fourth letter and 10 the fourth code.
            code = uint8_t(ch);
            for (int i = 0; kLetters[i]; ++i)
                if (ch == kLetters[i])
                    code = unsigned(kCodes[i]);
        }
        text.push_back(code <= 0xFF ? char(code) : '?');
    }
    return false;
}

} // namespace

bool CWinePrefix::CNameLess::operator()(const std::string& a, const std::string& b) const
{
    // Names that differ only in case compare as equal, so they count as one name.
    return CompareNoCase(a.c_str(), b.c_str()) < 0;
}

CGString CWinePrefix::DefaultFolder()
{
    const char* prefix = std::getenv("WINEPREFIX");
    // An empty WINEPREFIX counts as unset. Without HOME the folder is "./.wine".
    if (prefix && *prefix)
        return prefix;
    const char* home = std::getenv("HOME");
    return CGString(std::string(home ? home : ".") + "/.wine");
}

bool CWinePrefix::ReadKey(const char* keyPath, CValues& values) const
{
    std::ifstream in(std::string(m_folder.Str()) + "/system.reg", std::ios::binary);
    if (!in)
        return false;
    bool inKey = false;
    bool found = false;
    std::string line;
    std::string name;
    std::string text;
    while (std::getline(in, line)) {
        // The file is opened in binary mode, so a carriage return before the line feed is still
        // there and would otherwise stay on the line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // Skips the opening bracket or quote, so ReadEscaped starts at the name itself.
        size_t pos = 1;
        if (line[0] == '[') {
            if (inKey)
                break; // the key's values end where the next key starts
            // The name is compared after its escapes are resolved, so `keyPath` has single
            // backslashes. Text after the closing bracket is ignored.
            inKey = ReadEscaped(line, pos, ']', name) && CompareNoCase(name.c_str(), keyPath) == 0;
            found = found || inKey;
            continue;
        }
        if (!inKey || line[0] != '"' || !ReadEscaped(line, pos, '"', name))
            continue;
        if (pos >= line.size() || line[pos] != '=')
            continue;
        ++pos;
        CValue value;
        // Data that is not a complete quoted string still gets an entry, with its text left at the
        // default, so the caller can tell that the name exists.
        if (pos < line.size() && line[pos] == '"') {
            ++pos;
            value.bString = ReadEscaped(line, pos, '"', text);
            if (value.bString)
                value.text = text;
        }
        // `values` is not cleared first; what the caller had under other names remains.
        values[name] = value;
    }
    return found;
}

CGString CWinePrefix::ToHostPath(const char* windowsPath) const
{
    std::string path(windowsPath ? windowsPath : "");
    // Without a drive letter nothing is looked up on disk: the backslashes are turned and the path
    // is returned. Null gives an empty path.
    if (path.size() < 2 || path[1] != ':' || !std::isalpha(uint8_t(path[0]))) {
        for (char& ch : path)
            if (ch == '\\')
                ch = '/';
        return path;
    }
    char drive = char(std::tolower(uint8_t(path[0])));
    fs::path current = fs::path(m_folder.Str());
    // Drive C is the folder drive_c; another drive, such as D, is looked for as "dosdevices/d:".
    current /= drive == 'c' ? fs::path("drive_c") : fs::path("dosdevices") / (std::string(1, drive) + ":");
    bool resolving = true;
    size_t start = 2;
    // For "C:\Games\UO" the parts from position 2 are an empty one, which is skipped, then "Games"
    // and "UO". "C:Games" is thus taken from the drive's root too.
    while (start <= path.size()) {
        size_t stop = path.find_first_of("\\/", start);
        if (stop == std::string::npos)
            stop = path.size();
        std::string part = path.substr(start, stop - start);
        start = stop + 1;
        if (part.empty())
            continue;
        fs::path exact = current / part;
        std::error_code failure;
        // The exact spelling is tried first, so it wins over an entry that differs in case. Once a
        // part is not found, the remaining parts are appended as written, so a file yet to be
        // created still gets a path.
        if (resolving && !fs::exists(exact, failure)) {
            // Windows paths ignore case; take the folder entry that differs from `part` only in case.
            resolving = false;
            // The error code keeps an unreadable or absent folder from throwing; the scan just
            // ends.
            for (fs::directory_iterator it(current, failure), last; !failure && it != last;
                 it.increment(failure)) {
                std::string entry = it->path().filename().string();
                if (CompareNoCase(entry.c_str(), part.c_str()) == 0) {
                    exact = it->path();
                    resolving = true;
                    break;
                }
            }
        }
        current = exact;
    }
    return current.string();
}
