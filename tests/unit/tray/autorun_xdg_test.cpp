// The XDG autostart entry: where it goes, how the executable's path is quoted so that a
// session starts exactly that file, and what counts as enabled.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "forms/autorun.h"
#include "platform/text/utf8_codec.h"
#include "tests/unit/tray/autorun_fixture.h"
#include "tests/unit/tray/xdg_entry_reader.h"

namespace {

namespace fs = std::filesystem;

// The path follows whatever XDG_CONFIG_HOME holds at the moment of the call. The variable has to
// be set, since a std::string cannot be built from the null that getenv gives otherwise; the test
// that unsets it builds its path from the home folder instead.
std::string EntryFile() {
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/autostart/zemrath.desktop";
}

TEST(AutoRunXdg, ExecutablePathSurvivesTheSessionsReading) {
    CAutoRunIsolation isolation;
    // Every path holds characters that mean something to one of the layers between the entry and
    // the started program: argument splitting, quotes, % field codes, shell expansion, backslash
    // escapes, line ends or bytes outside ASCII.
    const std::string paths[] = {
        "/opt/Zem rath/zemrath",
        "/home/u/\"quoted\" dir/zemrath",
        "/home/u/it's/zemrath",
        "/home/u/100%/%f %u/zemrath",
        "/home/u/$HOME/${PATH}/zemrath",
        "/home/u/`id`/$(id)/zemrath",
        "/home/u/back\\slash\\\\/zemrath",
        "/home/u/tab\there/new\nline/zemrath",
        "/home/u/semi;colon|pipe&amp<gt>#hash~/zemrath",
        "/home/u/\xe6\xb8\xb8\xe6\x88\x8f/zemrath",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(EnableAutoRun(Utf8ToWide(path)));
        // The path has to arrive as one argument even with spaces in it, and the switch as a
        // second one: "/opt/Zem rath/zemrath" gives exactly two elements.
        const std::vector<std::string> expected{path, "/autorun"};
        std::vector<std::string> argv;
        ASSERT_TRUE(ReadXdgExec(EntryFile(), argv));
        EXPECT_EQ(argv, expected);
        // argv still holds the first reader's result, so the comparison below also fails if this
        // reader appends instead of replacing.
        ASSERT_TRUE(ShellSplitXdgExec(EntryFile(), argv));
        EXPECT_EQ(argv, expected);
    }
}

TEST(AutoRunXdg, EntryIsAnApplicationWrittenWithoutLeftovers) {
    CAutoRunIsolation isolation;
    ASSERT_TRUE(EnableAutoRun(L"/opt/zemrath/zemrath"));
    // The second call covers replacing an existing entry as well as creating one; a temporary file
    // left by either would show in the folder listing.
    ASSERT_TRUE(EnableAutoRun(L"/opt/zemrath/zemrath"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(EntryFile()).parent_path()))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"zemrath.desktop"});
    std::ifstream in(EntryFile());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "[Desktop Entry]");
    // getline has already taken the header and its line end, so position 0 of the rest is the line
    // right after the header.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("Type=Application\n"), 0u);
    EXPECT_NE(text.find("Name=Zemrath\n"), std::string::npos);
}

TEST(AutoRunXdg, HiddenEntryCountsAsDisabledUntilEnabledAgain) {
    CAutoRunIsolation isolation;
    ASSERT_TRUE(EnableAutoRun(L"/opt/zemrath/zemrath"));
    // Spaces round the equals sign and CRLF line ends are accepted, the key has to match whole
    // (HiddenX is another key), and a Hidden in a later group does not count.
    struct Case {
        const char* text;
        bool enabled;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=/x\nHidden=true\n", false},
        {"[Desktop Entry]\r\nHidden = true\r\nExec=/x\r\n", false},
        {"[Desktop Entry]\nHidden=false\nExec=/x\n", true},
        {"[Desktop Entry]\nHiddenX=true\nExec=/x\n", true},
        {"[Desktop Entry]\nExec=/x\n[Desktop Action a]\nHidden=true\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the next line reads it.
        std::ofstream(EntryFile(), std::ios::trunc) << c.text;
        EXPECT_EQ(IsAutoRunEnabled(), c.enabled);
    }
    // The last case leaves an enabled entry, so a hidden one is put back; without it the final
    // check would pass even if enabling changed nothing.
    std::ofstream(EntryFile(), std::ios::trunc) << cases[0].text;
    ASSERT_TRUE(EnableAutoRun(L"/opt/zemrath/zemrath"));
    EXPECT_TRUE(IsAutoRunEnabled());
}

TEST(AutoRunXdg, WithoutAnAbsoluteConfigHomeTheEntryGoesUnderHome) {
    CAutoRunIsolation isolation;
    // Built before the loop changes XDG_CONFIG_HOME, which keeps the substitute home inside the
    // folder the variable names now.
    const std::string home = std::string(std::getenv("XDG_CONFIG_HOME")) + "/home";
    fs::create_directories(home);
    const char* oldHome = std::getenv("HOME");
    // A copy is needed because setenv may invalidate the pointer from getenv; afterwards oldHome
    // only tells whether HOME was set.
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    // The cast gives both elements the type const char*, without which the list's type could not
    // be deduced.
    for (const char* config : {static_cast<const char*>(nullptr), "relative/config"}) {
        SCOPED_TRACE(config != nullptr ? config : "(unset)");
        if (config != nullptr)
            setenv("XDG_CONFIG_HOME", config, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        ASSERT_TRUE(EnableAutoRun(L"/opt/zemrath/zemrath"));
        EXPECT_TRUE(fs::exists(home + "/.config/autostart/zemrath.desktop"));
        EXPECT_TRUE(IsAutoRunEnabled());
        EXPECT_TRUE(DisableAutoRun());
        EXPECT_FALSE(fs::exists(home + "/.config/autostart/zemrath.desktop"));
    }
    // A relative value has to be ignored, not resolved against the working directory.
    EXPECT_FALSE(fs::exists("relative"));
    if (oldHome != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST(AutoRunXdg, UnwritableConfigFolderFailsQuietly) {
    CAutoRunIsolation isolation;
    // The autostart folder's place is taken by a file.
    std::ofstream(std::string(std::getenv("XDG_CONFIG_HOME")) + "/autostart") << "not a folder";
    EXPECT_FALSE(EnableAutoRun(L"/opt/zemrath/zemrath"));
    EXPECT_FALSE(IsAutoRunEnabled());
    // With a plain file in the folder's place there is no entry to remove, and disabling reports
    // that as false.
    EXPECT_FALSE(DisableAutoRun());
}

}  // namespace
