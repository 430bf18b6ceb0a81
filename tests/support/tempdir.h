// A fresh temporary folder for a test; it is deleted with everything in it when the object goes.
#pragma once

#include <string>

class CTempDir
{
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::string& GetPath() const { return m_path; }
    // The path of a file (or sub-folder) in the folder.
    std::string FilePath(const std::string& name) const;
    // Writes the bytes exactly as given into a file of the folder; answers its path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const;
    // The whole content of a file of the folder (empty when it cannot be read).
    std::string ReadFile(const std::string& name) const;
    bool FileExists(const std::string& name) const;

private:
    std::string m_path;
};
