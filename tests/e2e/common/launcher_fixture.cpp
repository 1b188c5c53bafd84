/*
 * Gives each test a folder named after the suite and process id, and starts the demo platform
 * before the launcher, which the test starts itself through StartLauncher. Both process ids stay
 * in the fixture for TearDown.
 */
#include "launcher_fixture.h"

#include <unistd.h>

#include <system_error>
#include <utility>

#include "build_config.h"
#include "e2e_process.h"

namespace fs = std::filesystem;

LauncherDesktopFixture::LauncherDesktopFixture(std::string name) : m_name(std::move(name)) {}

void LauncherDesktopFixture::SetUp() {
    dir = fs::temp_directory_path() / (m_name + "-" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(dir);
    for (const char* sub : {"data", "config", "cache", "tmp"}) fs::create_directories(dir / sub);
    log = dir / "requests.log";
    std::string why;
    demo = StartDemoPlatform({"--request-log", log.string()}, dir / "demo.out", ZEM_DEMO_PORT, why);
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_GT(demo, 0) << why;
}

void LauncherDesktopFixture::TearDown() {
    // Stop ignores -1, so a test that has reaped the launcher itself sets that value.
    Stop(launcher);
    Stop(demo);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

std::vector<std::string> LauncherDesktopFixture::Env() const {
    return {"XDG_DATA_HOME=" + (dir / "data").string(),
            "XDG_CONFIG_HOME=" + (dir / "config").string(),
            "XDG_CACHE_HOME=" + (dir / "cache").string(), "TMPDIR=" + (dir / "tmp").string()};
}

bool LauncherDesktopFixture::StartLauncher(const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env = Env();
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    launcher = Spawn({ZEM_LAUNCHER_BINARY}, env, dir / "launcher.out");
    return launcher > 0;
}
