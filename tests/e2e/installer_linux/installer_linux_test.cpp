// The per-user installer as a player meets it: a silent install into an empty home gives the
// program, its link, a valid desktop entry, icons and metainfo and sends the install report;
// an upgrade waits for the running launcher and starts it again; the uninstaller removes what
// was installed (and the autostart entry) but keeps the player's data. The .deb lists the
// same files system-wide, with its changelog and the xdg-utils dependency, and lintian finds
// no error in it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "build_config.h"
#include "child_process.h"
#include "platform/text/utf8_codec.h"
#include "tests/e2e/common/e2e_process.h"
#include "update/installer_process.h"
#include "update/installer_signature.h"

namespace fs = std::filesystem;

namespace {

// The demo platform must answer on the host the launcher was built to report to.
std::string StatsPort() {
    const std::string host = WideToUtf8(ZEM_STATS_HOST);
    return host.substr(host.rfind(':') + 1);
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const fs::path& path) {
    const std::string bytes = ReadAll(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto word = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) |
               static_cast<unsigned char>(bytes[at + 3]);
    };
    return {static_cast<int>(word(16)), static_cast<int>(word(20))};
}

// Whether a sleep process runs below the process (its child, grandchild, ...).
bool HasSleepingDescendant(pid_t ancestor) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (ReadAll(entry.path() / "comm") != "sleep\n") continue;
        // Up the parents (the fourth field of stat, after the name in parentheses).
        for (pid_t pid = std::stoi(name); pid > 1;) {
            const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
            const size_t close = stat.rfind(')');
            if (close == std::string::npos) break;
            std::istringstream rest(stat.substr(close + 2));
            std::string state;
            pid_t parent = 0;
            rest >> state >> parent;
            if (parent == ancestor) return true;
            pid = parent;
        }
    }
    return false;
}

class LinuxInstaller : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, std::getenv("DISPLAY"))
            << "the installed launcher runs on the private display";
        dir = fs::temp_directory_path() / ("zem-installer-" + std::to_string(getpid()));
        fs::remove_all(dir);
        home = dir / "home";
        fs::create_directories(home);
        fs::create_directories(dir / "tmp");
        log = dir / "requests.log";
        if (!AnswerReports()) {
            silent = ListenWithoutAnswering(std::atoi(StatsPort().c_str()));
            ASSERT_GE(silent, 0) << "the demo platform's port is taken";
            return;
        }
        std::vector<std::string> argv = {ZEM_DEMO_PLATFORM_BINARY, "--port", StatsPort(),
                                         "--request-log", log.string()};
        for (const std::string& a : DemoArguments()) argv.push_back(a);
        demo = SpawnChild(argv, {}, dir / "demo.out");
        ASSERT_GT(demo, 0);
        ASSERT_TRUE(WaitFor([&] { return !ReadAll(dir / "demo.out").empty(); }, 10));
        ASSERT_EQ(StatsPort() + "\n", ReadAll(dir / "demo.out"))
            << "the demo platform's port is taken";
    }
    // False: the stats port takes each connection and never answers (a report that hangs).
    virtual bool AnswerReports() { return true; }
    static int ListenWithoutAnswering(int port) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        const int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd, 16) != 0) {
            if (fd >= 0) close(fd);
            return -1;
        }
        return fd;
    }
    // The download folder is the installers' own unless a test serves another.
    virtual std::vector<std::string> DemoArguments() {
        return {"--download-dir", fs::path(ZEM_SETUP_RUN).parent_path().string()};
    }
    void TearDown() override {
        StopAllRunning(Program());
        StopChild(demo);
        if (silent >= 0) close(silent);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // A player's environment: only a home, a display and the usual paths.
    std::vector<std::string> Environment() const {
        return {"HOME=" + home.string(),
                "PATH=/usr/local/bin:/usr/bin:/bin",
                "LANG=C.UTF-8",
                std::string("DISPLAY=") + std::getenv("DISPLAY"),
                "TMPDIR=" + (dir / "tmp").string(),
                "ZEM_SETUP_WAIT_TENTHS=" + waitTenths,
                "ZEM_SETUP_REPORT_SECONDS=" + reportSeconds};
    }
    pid_t StartSetup(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {ZEM_SETUP_RUN};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return SpawnChild(argv, Environment(), dir / "setup.out");
    }
    int RunSetup(const std::vector<std::string>& arguments) {
        return WaitChild(StartSetup(arguments), 120);
    }
    int RunTool(const std::vector<std::string>& argv) {
        return WaitChild(SpawnChild(argv, Environment(), dir / "tool.out"), 120);
    }
    fs::path Program() const { return home / ".local/lib/zemrath/zemrath"; }
    fs::path Share() const { return home / ".local/share"; }
    std::string Requests() const { return ReadAll(log); }

    fs::path dir, home, log;
    pid_t demo = -1;
    int silent = -1;
    std::string waitTenths = "300", reportSeconds = "30";
};

// This process's environment set to a player's for a while (what the launcher's own
// children inherit), then put back.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::vector<std::string>& entries) {
        for (const std::string& entry : entries) {
            const std::string name = entry.substr(0, entry.find('='));
            const char* before = std::getenv(name.c_str());
            saved_.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
            setenv(name.c_str(), entry.substr(entry.find('=') + 1).c_str(), 1);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(LinuxInstaller, SilentInstallPutsEverythingInPlaceAndReportsTheInstall) {
    ASSERT_EQ(0, RunSetup({"/S"})) << ReadAll(dir / "setup.out");

    EXPECT_EQ(0, access(Program().c_str(), X_OK));
    EXPECT_EQ(Program(), fs::read_symlink(home / ".local/bin/zemrath"));
    const fs::path entry = Share() / "applications/zemrath.desktop";
    EXPECT_NE(std::string::npos, ReadAll(entry).find("Exec=\"" + Program().string() + "\""))
        << ReadAll(entry);
    EXPECT_EQ(0, RunTool({"/usr/bin/desktop-file-validate", entry.string()}))
        << ReadAll(dir / "tool.out");
    EXPECT_EQ(0, RunTool({"/usr/bin/appstreamcli", "validate", "--no-net",
                          (Share() / "metainfo/net.zemrath.Zemrath.metainfo.xml").string()}))
        << ReadAll(dir / "tool.out");
    for (int size : {16, 24, 32, 48, 64, 128}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(std::make_pair(size, size),
                  PngSize(Share() / "icons/hicolor" / folder / "apps/zemrath.png"))
            << folder;
    }
    // The installer ran the launcher's install mode: one install report (at=2, or 3 for an
    // install the launcher counts as a repair).
    ASSERT_TRUE(WaitFor([&] { return Count(Requests(), "GET /ps.gif?id=2") >= 1; }, 20))
        << Requests();
    EXPECT_TRUE(Count(Requests(), "&at=2") + Count(Requests(), "&at=3") == 1) << Requests();
    EXPECT_TRUE(fs::exists(Share() / "quarne/zem/Daskel.ini"));
    // The machine has a font with Chinese glyphs: nothing is said about fonts.
    EXPECT_EQ(std::string::npos, ReadAll(dir / "setup.out").find("fonts-wqy-microhei"))
        << ReadAll(dir / "setup.out");
}

// On a machine whose fonts have no Chinese glyphs (here: a font set-up holding DejaVu only)
// the install still completes, and its output names the package that brings such a font.
TEST_F(LinuxInstaller, WithoutAChineseFontTheInstallerNamesThePackageToInstall) {
    const fs::path config = dir / "fonts.conf";
    std::ofstream(config)
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
        << "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n  <cachedir>"
        << (dir / "fontcache").string() << "</cachedir>\n</fontconfig>\n";
    std::vector<std::string> argv = {ZEM_SETUP_RUN, "/S"};
    std::vector<std::string> env = Environment();
    env.push_back("FONTCONFIG_FILE=" + config.string());
    ASSERT_EQ(0, WaitChild(SpawnChild(argv, env, dir / "setup.out"), 120))
        << ReadAll(dir / "setup.out");
    EXPECT_EQ(0, access(Program().c_str(), X_OK));
    EXPECT_NE(std::string::npos, ReadAll(dir / "setup.out").find("fonts-wqy-microhei"))
        << ReadAll(dir / "setup.out");
}

// The signature beside the installer is the one the self-update checks, and it covers every
// byte of the file.
TEST_F(LinuxInstaller, TheUpdateCheckAcceptsTheSignedInstallerAndNotAnAlteredCopy) {
    const std::string port = StatsPort();
    const std::wstring url = L"http://127.0.0.1:" + std::wstring(port.begin(), port.end()) +
                             L"/quarne/zem/official/ZemrathSetup.run";
    // The check downloads the signature beside the file it checks (and removes it), so it
    // runs on copies, never on the build's own files.
    const fs::path copy = dir / "intact" / "ZemrathSetup.run";
    // A folder of its own lets this copy and the altered one both keep the installer's file name.
    fs::create_directories(copy.parent_path());
    fs::copy_file(ZEM_SETUP_RUN, copy);
    EXPECT_TRUE(VerifyInstallerSignature(url, copy.wstring())) << Requests();

    const fs::path altered = dir / "ZemrathSetup.run";
    fs::copy_file(ZEM_SETUP_RUN, altered);
    // Opening for reading as well keeps the contents; writing alone would empty the file.
    std::fstream file(altered, std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites one byte, the hundredth from the end, so the file keeps its length and only its
    // content differs.
    file.seekp(-100, std::ios::end);
    file.put('\x55');
    // Closing writes the buffered byte to disk before the check reads the file.
    file.close();
    EXPECT_FALSE(VerifyInstallerSignature(url, altered.wstring()));
}

TEST_F(LinuxInstaller, AnUpgradeWaitsForTheRunningLauncherAndStartsItAgain) {
    ASSERT_EQ(0, RunSetup({"/S"})) << ReadAll(dir / "setup.out");
    const pid_t running = SpawnChild({Program().string()}, Environment(), dir / "launcher.out");
    ASSERT_TRUE(WaitFor([&] { return ProcessesRunning(Program()).size() == 1; }, 10));
    const auto before = fs::last_write_time(Program());

    const pid_t setup = StartSetup({"/S"});
    // The setup has come to its wait for the running launcher: its one pause, a short sleep
    // between looks at the running processes.
    ASSERT_TRUE(WaitFor([&] { return HasSleepingDescendant(setup); }, 30))
        << ReadAll(dir / "setup.out");
    EXPECT_TRUE(ChildRunning(setup)) << "the upgrade must wait while the launcher runs";
    EXPECT_EQ(before, fs::last_write_time(Program())) << "the running program was replaced";

    StopChild(running);
    ASSERT_EQ(0, WaitChild(setup, 60)) << ReadAll(dir / "setup.out");
    EXPECT_NE(before, fs::last_write_time(Program()));
    // The player is back: the new program runs again.
    EXPECT_TRUE(WaitFor([&] { return ProcessesRunning(Program(), true).size() == 1; }, 10));
}

TEST_F(LinuxInstaller, AnUpgradeThatCannotWaitLeavesTheInstallAsItWas) {
    ASSERT_EQ(0, RunSetup({"/S"})) << ReadAll(dir / "setup.out");
    const pid_t running = SpawnChild({Program().string()}, Environment(), dir / "launcher.out");
    ASSERT_TRUE(WaitFor([&] { return ProcessesRunning(Program()).size() == 1; }, 10));
    const auto before = fs::last_write_time(Program());

    // Set after the first install, so only the next run gets the short limit. It must give up by
    // itself with the launcher still open, well within RunSetup's 120 s.
    waitTenths = "10";
    EXPECT_NE(0, RunSetup({"/S"}));
    EXPECT_EQ(before, fs::last_write_time(Program()));
    // The launcher is this test's own child, so this shows that the failed upgrade did not end it.
    EXPECT_TRUE(ChildRunning(running));
    StopChild(running);
}

TEST_F(LinuxInstaller, UninstallRemovesWhatWasInstalledAndKeepsThePlayersData) {
    ASSERT_EQ(0, RunSetup({"/S"})) << ReadAll(dir / "setup.out");
    const fs::path autostart = home / ".config/autostart/zemrath.desktop";
    fs::create_directories(autostart.parent_path());
    std::ofstream(autostart)
        << "[Desktop Entry]\nType=Application\nName=Zemrath\nExec=zemrath /autorun\n";

    ASSERT_EQ(0, RunTool({(home / ".local/lib/zemrath/uninstall.sh").string(), "/S"}))
        << ReadAll(dir / "tool.out");
    for (const fs::path& gone : {home / ".local/lib/zemrath", home / ".local/bin/zemrath",
                                 Share() / "applications/zemrath.desktop",
                                 Share() / "metainfo/net.zemrath.Zemrath.metainfo.xml",
                                 Share() / "icons/hicolor/48x48/apps/zemrath.png", autostart})
        EXPECT_FALSE(fs::exists(fs::symlink_status(gone))) << gone;
    EXPECT_TRUE(fs::exists(Share() / "quarne/zem/Daskel.ini"))
        << "the player's data folder is kept";
    ASSERT_TRUE(WaitFor([&] { return Count(Requests(), "&at=6") == 1; }, 20)) << Requests();
}

// A signed installer that fails once the launcher has quit (here its archive fails its own
// checksum, before any install script runs) must not leave the player without a launcher:
// the earlier one is started again.
TEST_F(LinuxInstaller, AFailedUpgradeStartsTheEarlierLauncherAgain) {
    ASSERT_EQ(0, RunSetup({"/S"})) << ReadAll(dir / "setup.out");
    const fs::path broken = dir / "broken.run";
    fs::copy_file(ZEM_SETUP_RUN, broken);
    std::fstream file(broken, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(-100, std::ios::end);
    file.put('\x55');
    file.close();
    const auto before = fs::last_write_time(Program());
    {
        ScopedEnvironment player(Environment());
        ASSERT_TRUE(StartInstaller(broken.wstring(), Program().wstring()));
    }
    EXPECT_TRUE(WaitFor([&] { return ProcessesRunning(Program(), true).size() == 1; }, 20));
    EXPECT_EQ(before, fs::last_write_time(Program()));
}

// The uninstaller waits for a running launcher as the installer does; one that does not end
// keeps every file and entry (a program left behind without its entry cannot be removed).
TEST_F(LinuxInstaller, UninstallWaitsForTheRunningLauncherAndRemovesNothingWhileItRuns) {
    ASSERT_EQ(0, RunSetup({"/S"})) << ReadAll(dir / "setup.out");
    const std::string uninstall = (home / ".local/lib/zemrath/uninstall.sh").string();
    const pid_t running = SpawnChild({Program().string()}, Environment(), dir / "launcher.out");
    ASSERT_TRUE(WaitFor([&] { return ProcessesRunning(Program()).size() == 1; }, 10));

    waitTenths = "10";
    EXPECT_EQ(kInstallerLauncherStillRunning, RunTool({uninstall, "/S"}))
        << ReadAll(dir / "tool.out");
    EXPECT_TRUE(fs::exists(Program()));
    EXPECT_TRUE(fs::exists(Share() / "applications/zemrath.desktop"));
    EXPECT_TRUE(fs::exists(fs::symlink_status(home / ".local/bin/zemrath")));

    waitTenths = "300";
    const pid_t waiting = SpawnChild({uninstall, "/S"}, Environment(), dir / "uninstall.out");
    // Once the launcher ends, the waiting uninstall goes through.
    StopChild(running);
    ASSERT_EQ(0, WaitChild(waiting, 60)) << ReadAll(dir / "uninstall.out");
    EXPECT_FALSE(fs::exists(Program()));
    EXPECT_FALSE(fs::exists(Share() / "applications/zemrath.desktop"));
}

// The install and uninstall reports are sent by the program; when their server takes the
// connection and never answers, the installers wait a bounded time and go on.
class LinuxInstallerUnansweredReports : public LinuxInstaller {
protected:
    bool AnswerReports() override { return false; }
};

TEST_F(LinuxInstallerUnansweredReports, InstallAndUninstallGoOnWhenTheReportHangs) {
    reportSeconds = "2";
    ASSERT_EQ(0, WaitChild(StartSetup({"/S"}), 20)) << ReadAll(dir / "setup.out");
    EXPECT_EQ(0, access(Program().c_str(), X_OK));
    ASSERT_EQ(0, WaitChild(SpawnChild({(home / ".local/lib/zemrath/uninstall.sh").string(), "/S"},
                                      Environment(), dir / "tool.out"),
                           20))
        << ReadAll(dir / "tool.out");
    EXPECT_FALSE(fs::exists(Program()));
}

TEST(LinuxPackage, TheDebHoldsTheLauncherItsDesktopFilesAndItsLibraryDependencies) {
    const fs::path out = fs::temp_directory_path() / ("zem-deb-" + std::to_string(getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    const std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin",
                                          "HOME=" + out.string()};
    ASSERT_EQ(0, WaitChild(SpawnChild({"/usr/bin/cpack", "-G", "DEB", "--config", ZEM_CPACK_CONFIG,
                                       "-B", out.string()},
                                      env, out / "cpack.out"),
                           180))
        << ReadAll(out / "cpack.out");
    fs::path deb;
    for (const fs::directory_entry& e : fs::directory_iterator(out))
        if (e.path().extension() == ".deb") deb = e.path();
    ASSERT_FALSE(deb.empty()) << ReadAll(out / "cpack.out");

    ASSERT_EQ(0, WaitChild(SpawnChild({"/usr/bin/dpkg-deb", "--contents", deb.string()}, env,
                                      out / "contents"),
                           30));
    const std::string contents = ReadAll(out / "contents");
    for (const char* file :
         {"./usr/bin/zemrath", "./usr/share/applications/zemrath.desktop",
          "./usr/share/metainfo/net.zemrath.Zemrath.metainfo.xml",
          "./usr/share/icons/hicolor/128x128/apps/zemrath.png", "./usr/share/doc/zemrath/copyright",
          "./usr/share/doc/zemrath/changelog.gz"})
        EXPECT_NE(std::string::npos, contents.find(file)) << file << "\n" << contents;
    EXPECT_EQ(std::string::npos, contents.find("demo-platform")) << "only the launcher's files";

    ASSERT_EQ(0, WaitChild(SpawnChild({"/usr/bin/dpkg-deb", "--field", deb.string(), "Depends"},
                                      env, out / "depends"),
                           30));
    EXPECT_NE(std::string::npos, ReadAll(out / "depends").find("libwebkit2gtk-4.1"))
        << ReadAll(out / "depends");
    // Loaded when first needed, not linked: named by hand.
    for (const char* loaded : {"libcurl4", "libayatana-appindicator3-1"})
        EXPECT_NE(std::string::npos, ReadAll(out / "depends").find(loaded))
            << ReadAll(out / "depends");
    // The link buttons and external pages open the browser with xdg-open.
    EXPECT_NE(std::string::npos, ReadAll(out / "depends").find("xdg-utils"))
        << ReadAll(out / "depends");
    // Lintian finds no error in the package (its warnings are not asked about).
    ASSERT_TRUE(fs::exists("/usr/bin/lintian")) << "scripts/setup installs lintian";
    WaitChild(SpawnChild({"/usr/bin/lintian", "--no-tag-display-limit", deb.string()}, env,
                         out / "lintian"),
              180);
    const std::string lintian = ReadAll(out / "lintian");
    EXPECT_EQ(std::string::npos, lintian.find("\nE: ")) << lintian;
    EXPECT_NE(0u, lintian.rfind("E: ", 0)) << lintian;
    EXPECT_NE(std::string::npos,
              ReadAll(out / "depends").find("fonts-wqy-microhei | fonts-noto-cjk"))
        << ReadAll(out / "depends");
    std::error_code ignored;
    fs::remove_all(out, ignored);
}

}  // namespace
