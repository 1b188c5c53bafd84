// A fresh folder per test under the system's temporary folder, removed afterwards.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/helpers.h"

// Owns its folder from construction to destruction; the static helpers work on any file and need
// no instance.
class CTempDir {
public:
    CTempDir() {
        // The time stamp separates runs, and the counter separates folders made within one clock
        // tick or by several threads.
        static std::atomic<int> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m_path = std::filesystem::temp_directory_path() /
                 ("zem-settings-" + std::to_string(stamp) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(m_path);
    }
    ~CTempDir() {
        // Errors are collected rather than thrown, because an exception leaving a destructor would
        // end the test program.
        std::error_code error;
        // Owner rights are added first, since a folder without them could not be emptied.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, error))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(m_path, error);
    }
    // A copy would remove the folder while the other object still uses it.
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The folder as the launcher writes folders: ending in the path separator.
    std::wstring Folder() const { return AddBackslash(m_path.wstring()); }
    std::wstring File(const std::wstring& name) const { return (m_path / name).wstring(); }

    static void WriteBytes(const std::wstring& file, const std::string& bytes) {
        std::ofstream out(std::filesystem::path(file), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // A file that cannot be opened reads as an empty string, which callers can poll on.
    static std::string ReadBytes(const std::wstring& file) {
        std::ifstream in(std::filesystem::path(file), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};
