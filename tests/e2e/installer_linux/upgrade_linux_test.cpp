// The self-update with the real installers: the launcher of this version, installed by
// ZemrathSetup.run and running, is offered the next version; it downloads that version's
// installer, checks its signature, starts it with /S and quits; the installer waits for it,
// replaces the program and starts it again, so the player is back at the login window.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "build_config.h"
#include "child_process.h"
#include "platform/text/utf8_codec.h"
#include "tests/e2e/common/e2e_process.h"

namespace fs = std::filesystem;

namespace {

class LinuxUpgrade : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, std::getenv("DISPLAY"));
        dir = fs::temp_directory_path() / ("zem-upgrade-" + std::to_string(getpid()));
        fs::remove_all(dir);
        home = dir / "home";
        for (const fs::path& p : {home, dir / "tmp"}) fs::create_directories(p);
        const std::string host = WideToUtf8(ZEM_DOWNLOAD_HOST);
        log = dir / "requests.log";
        demo = SpawnChild(
            {ZEM_DEMO_PLATFORM_BINARY, "--port", host.substr(host.rfind(':') + 1), "--request-log",
             // The build's upgrade folder: the next version's installer and its
             // signature, under the names the launcher asks for.
             log.string(), "--download-dir", ZEM_UPGRADE_DOWNLOAD_DIR, "--offer-upgrade",
             ZEM_NEXT_VERSION},
            {}, dir / "demo.out");
        ASSERT_TRUE(WaitFor([&] { return !ReadAll(dir / "demo.out").empty(); }, 10));
        ASSERT_EQ(host.substr(host.rfind(':') + 1) + "\n", ReadAll(dir / "demo.out"))
            << "the demo platform's port is taken";
    }
    void TearDown() override {
        StopChild(launcher);
        StopAllRunning(Program());
        StopChild(demo);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::vector<std::string> Environment() const {
        return {"HOME=" + home.string(), "PATH=/usr/local/bin:/usr/bin:/bin", "LANG=C.UTF-8",
                std::string("DISPLAY=") + std::getenv("DISPLAY"),
                "TMPDIR=" + (dir / "tmp").string()};
    }
    fs::path Program() const { return home / ".local/lib/zemrath/zemrath"; }
    std::string Requests() const { return ReadAll(log); }

    fs::path dir, home, log;
    pid_t demo = -1, launcher = -1;
};

TEST_F(LinuxUpgrade, TheNextVersionReplacesTheInstalledLauncherAndBringsThePlayerBack) {
    ASSERT_EQ(0,
              WaitChild(SpawnChild({ZEM_SETUP_RUN, "/S"}, Environment(), dir / "setup.out"), 120))
        << ReadAll(dir / "setup.out");
    const fs::path version = home / ".local/lib/zemrath/VERSION";
    ASSERT_EQ(std::string(ZEM_VERSION_TEXT) + "\n", ReadAll(version));

    launcher = SpawnChild({Program().string()}, Environment(), dir / "launcher.out");
    ASSERT_GT(launcher, 0);
    // The upgrade notice (one OK button, at its lower right) after the login page's first showing.
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(WaitFor([&] { return WindowGeometry("^升级提醒$", x, y, width, height); }, 60))
        << "no upgrade notice\n"
        << Requests();
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x + width - 50) + " " +
                        std::to_string(y + height - 25) + " click 1"));

    // The launcher quits for the installer, with exit code 0.
    const int exitCode = WaitChild(launcher, 60);
    launcher = -1;
    EXPECT_EQ(0, exitCode) << ReadAll(dir / "launcher.out");
    EXPECT_NE(std::string::npos, Requests().find("GET /quarne/zem/official/quarnezem.exe"))
        << Requests();

    // The installer put the next version in place and started it.
    EXPECT_TRUE(
        WaitFor([&] { return ReadAll(version) == std::string(ZEM_NEXT_VERSION) + "\n"; }, 60))
        << ReadAll(version);
    EXPECT_TRUE(WaitFor([&] { return ProcessesRunning(Program(), true).size() == 1; }, 30));
    const std::string recorded = ReadAll(home / ".local/share/quarne/zem/Upgrade/LastUpgrade.ini");
    EXPECT_NE(std::string::npos, recorded.find(std::string("lastUpgradeVer=") + ZEM_NEXT_VERSION))
        << recorded;
}

}  // namespace
