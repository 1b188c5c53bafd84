#include "update_test_environment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win32.h"
#include "settings/data_dir.h"

namespace {

std::filesystem::path g_folder;

void SetVariable(const char* name, const std::filesystem::path& value) {
#ifdef _WIN32
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    SetEnvironmentVariableW(wide.c_str(), value.wstring().c_str());
#else
    setenv(name, value.string().c_str(), 1);
#endif
}

class CUpdateTestFolders : public ::testing::Environment {
public:
    void SetUp() override {
        namespace fs = std::filesystem;
        // A folder this program makes itself: under Wine a name from the process alone (an
        // unseeded rand(), an unrandomised address) repeats between the suites running side by
        // side, which would then share and delete each other's files.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        for (unsigned attempt = 0;; ++attempt) {
            g_folder = fs::temp_directory_path() / ("zem-update-tests-" + std::to_string(stamp) +
                                                    "-" + std::to_string(attempt));
            if (fs::create_directory(g_folder)) break;  // false: another program has this one
        }
        fs::create_directories(g_folder / "data");
        fs::create_directories(g_folder / "tmp");
        // The temporary folder is read when the data folder is set (its cache is reset).
        SetVariable("TMPDIR", g_folder / "tmp");
        SetVariable("TMP", g_folder / "tmp");
        SetVariable("TEMP", g_folder / "tmp");
        SetVariable("ZEM_DEMO_INSTALLER_LOG", g_folder / "installer.log");
        SetAppDataFolderForTesting((g_folder / "data").wstring());
    }
    void TearDown() override {
        SetAppDataFolderForTesting(L"");
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CUpdateTestFolders);

}  // namespace

std::wstring InstallerLogPath() { return (g_folder / "installer.log").wstring(); }
