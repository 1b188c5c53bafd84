// OpenUrl through xdg-open and the process command line, on Linux.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/win32.h"
#include "platform/posix/own_environment.h"
#include "settings/helpers.h"
#include "temp_dir.h"

namespace {

// A stand-in xdg-open first on PATH that records each argument on its own line.
class FakeOpener : public ::testing::Test {
protected:
    // An unset PATH leaves m_savedPath empty, and TearDown then sets PATH to an empty value.
    void SetUp() override {
        if (const char* path = std::getenv("PATH")) m_savedPath = path;
        m_log = m_dir.Path() / "log";
        // Quoting "$@" keeps an argument with spaces on one line. The last line, "end", tells
        // WaitForLog that the script has run through, so a half-written log is not compared.
        CTempDir::WriteBytes((m_dir.Path() / "xdg-open").wstring(),
                             "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" +
                                 m_log.string() + "'\necho end >> '" + m_log.string() + "'\n");
        // A file written through a stream has no execute permission, and without it the PATH
        // search would pass over the script.
        std::filesystem::permissions(m_dir.Path() / "xdg-open", std::filesystem::perms::owner_all);
        setenv("PATH", (m_dir.Path().string() + ":" + m_savedPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", m_savedPath.c_str(), 1); }

    // The log once the opener has finished, or what there is after five seconds.
    std::string WaitForLog() {
        // The opener may still be running when OpenUrl returns, so the log is polled. ReadBytes
        // gives an empty string while the log does not exist yet.
        for (int i = 0; i < 500; ++i) {
            const std::string log = CTempDir::ReadBytes(m_log.wstring());
            if (log.find("end\n") != std::string::npos) return log;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return CTempDir::ReadBytes(m_log.wstring());
    }

    CTempDir m_dir;
    std::filesystem::path m_log;
    std::string m_savedPath;
};

TEST_F(FakeOpener, WebAddressIsOneArgumentWithoutShell) {
    // A shell would split this at &, ; and |, and would run the touch command and x.
    const std::wstring url = L"http://h/p?a=1&b=$(touch pwned) `x`; echo y|z";
    OpenUrl(url);
    EXPECT_EQ(WaitForLog(), "http://h/p?a=1&b=$(touch pwned) `x`; echo y|z\nend\n");
    // The relative name points to the working directory, where a shell started from here would
    // have created the file.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(FakeOpener, TheBrowserGetsThePlayersEnvironmentNotTheLaunchersOwnSettings) {
    CTempDir::WriteBytes(
        (m_dir.Path() / "xdg-open").wstring(),
        "#!/bin/sh\necho \"${ZEM_TEST_PLAYERS-unset} ${ZEM_TEST_OURS-unset}\" >> '" +
            m_log.string() + "'\necho end >> '" + m_log.string() + "'\n");
    setenv("ZEM_TEST_PLAYERS", "player", 1);
    ZemSetOwnEnvironment("ZEM_TEST_PLAYERS", "ours");  // the player's value stays
    ZemSetOwnEnvironment("ZEM_TEST_OURS", "ours");
    EXPECT_STREQ("player", std::getenv("ZEM_TEST_PLAYERS"));
    EXPECT_STREQ("ours", std::getenv("ZEM_TEST_OURS"));
    OpenUrl(L"http://h/");
    EXPECT_EQ(WaitForLog(), "player unset\nend\n");
    unsetenv("ZEM_TEST_PLAYERS");
}

TEST_F(FakeOpener, OtherSchemesAreIgnored) {
    OpenUrl(L"file:///etc/passwd");
    OpenUrl(L"javascript:alert(1)");
    OpenUrl(L"HTTPS://h/ok");
    // The refused addresses must leave no lines. The last one is accepted despite its upper-case
    // scheme, and it also gives WaitForLog an "end" to find.
    EXPECT_EQ(WaitForLog(), "HTTPS://h/ok\nend\n");
}

// Run in a child of the test below: writes its command line as UTF-8 to the named file.
TEST(CommandLine, ChildWritesItsCommandLine) {
    const char* out = std::getenv("ZEM_COMMAND_LINE_OUT");
    if (!out) GTEST_SKIP() << "only run as a child of CommandLine.QuotedAsWindowsPresentsIt";
    std::string narrow;
    ToNarrow(GetCommandLineW(), narrow);
    CTempDir::WriteBytes(std::filesystem::path(out).wstring(), narrow);
}

TEST(CommandLine, QuotedAsWindowsPresentsIt) {
    CTempDir dir;
    const std::string out = (dir.Path() / "line").string();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("ZEM_COMMAND_LINE_OUT", out.c_str(), 1);
        execl(self.c_str(), self.c_str(), "--gtest_filter=CommandLine.ChildWritesItsCommandLine",
              "/setupsucc", "two words", "", "say \"hi\"", "tail\\ end\\", "\xE6\x8F\x90",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(CTempDir::ReadBytes(std::filesystem::path(out).wstring()),
              self +
                  " --gtest_filter=CommandLine.ChildWritesItsCommandLine /setupsucc "
                  "\"two words\" \"\" \"say \\\"hi\\\"\" \"tail\\ end\\\\\" \xE6\x8F\x90");
}

}  // namespace
