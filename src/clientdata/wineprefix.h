// A Wine prefix: the folder where Wine keeps a Windows installation's registry and drives. On a
// system without a registry the client install is found through the prefix's system.reg, which
// holds the local-machine keys as text, and its Windows paths are mapped onto the prefix's drives.
#pragma once

#include "foundation/cgstring.h"

#include <map>
#include <string>

class CWinePrefix
{
public:
    // One value of a registry key; only plain string values carry their text.
    struct CValue
    {
        bool bString = false;
        CGString text;
    };
    // Values by name, as written in the file (names compare without regard to case).
    struct CNameLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using CValues = std::map<std::string, CValue, CNameLess>;

    explicit CWinePrefix(CGString folder) : m_folder(std::move(folder)) {}

    // $WINEPREFIX, or ~/.wine when it is not set.
    static CGString DefaultFolder();

    const CGString& GetFolder() const { return m_folder; }

    // Reads the values of one key of the local-machine root ("Software\\..." with single
    // backslashes) from system.reg. False when the file cannot be read or has no such key.
    bool ReadKey(const char* keyPath, CValues& values) const;

    // The prefix's path for a Windows path: "C:\\x\\y" is <prefix>/drive_c/x/y, other drive
    // letters go through <prefix>/dosdevices/<letter>:. Folders are matched without regard to
    // case, as Windows does, when the exact spelling does not exist. A path without a drive
    // letter only has its backslashes turned into slashes.
    CGString ToHostPath(const char* windowsPath) const;

private:
    CGString m_folder;
};
