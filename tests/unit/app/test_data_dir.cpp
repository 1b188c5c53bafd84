// Every test of this program, and every launcher process it starts, keeps its files in a
// temporary data folder of its own, never in the user's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "settings/data_dir.h"

namespace {

class CTemporaryDataFolder : public ::testing::Environment {
public:
    void SetUp() override {
        namespace fs = std::filesystem;
        m_folder = fs::temp_directory_path() / ("zem-app-tests-" + std::to_string(std::rand()) + "-" +
                                                std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(m_folder);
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
