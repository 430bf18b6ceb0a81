/*
 * Makes a uniquely named folder on construction, reads and writes files by name inside it, and
 * removes the whole tree on destruction. Failure to create the folder or write a file throws, so a
 * test does not go on without its data.
 */
#include "support/tempdir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <vector>

CTempDir::CTempDir()
{
#ifdef _WIN32
    // No mkdtemp: try random names until a new folder is made.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
        std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / ("talmormap-test-" + std::to_string(random()));
        std::error_code error;
        // Answers false when the name is already taken, so a folder that exists is never adopted;
        // the loop then draws another name.
        if (std::filesystem::create_directory(candidate, error))
            m_path = candidate.generic_string();
    }
    if (m_path.empty())
        throw std::runtime_error("cannot create a temporary folder");
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "talmormap-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer with its own
    // terminating zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = buffer.data();
#endif
}

CTempDir::~CTempDir()
{
    // With an error code remove_all reports failure there instead of throwing a filesystem error
    // out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string CTempDir::FilePath(const std::string& name) const
{
    return m_path + "/" + name;
}

std::string CTempDir::WriteFile(const std::string& name, const std::string& bytes) const
{
    std::string path = FilePath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string CTempDir::ReadFile(const std::string& name) const
{
    std::ifstream in(FilePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool CTempDir::FileExists(const std::string& name) const
{
    return std::filesystem::exists(FilePath(name));
}
