// Every test of this program, and every launcher process it starts, keeps its files in a
// temporary data folder of its own, never in the user's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "settings/data_dir.h"

namespace {

class CTemporaryDataFolder : public ::testing::Environment {
public:
    void SetUp() override {
        namespace fs = std::filesystem;
        // A folder this program makes itself: the suites run side by side, and under Wine
        // (no address randomisation, an unseeded rand()) a name from the process alone repeats
        // between programs, which then share and delete each other's settings.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        for (unsigned attempt = 0;; ++attempt) {
            m_folder = fs::temp_directory_path() /
                       ("zem-app-tests-" + std::to_string(stamp) + "-" + std::to_string(attempt));
            if (fs::create_directory(m_folder)) break;  // false: another program has this one
        }
        SetAppDataFolderForTesting(m_folder.wstring());
#ifndef _WIN32
        // Launcher processes started by the tests find their data and temporary folders
        // through these (the reports they send save their answers in the temporary one).
        setenv("XDG_DATA_HOME", m_folder.string().c_str(), 1);
        std::filesystem::create_directories(m_folder / "tmp");
        setenv("TMPDIR", (m_folder / "tmp").string().c_str(), 1);
#endif
    }
    void TearDown() override {
        SetAppDataFolderForTesting(L"");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_folder;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CTemporaryDataFolder);

}  // namespace
