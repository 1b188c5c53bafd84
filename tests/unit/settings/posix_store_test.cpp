// Our Linux store beyond the shared scenarios: the file as written, UTF-8, hostile files,
// and the data and temporary folders from the environment.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "settings/data_dir.h"
#include "settings/ini_store.h"
#include "settings/launcher_settings.h"
#include "temp_dir.h"

namespace {

// Deducing the array length keeps zero bytes inside the literal, where a conversion from const
// char* would stop at the first one. N - 1 drops the terminator.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

TEST(PosixStore, WriteChangesOneLineOnly) {
    CTempDir dir;
    const std::wstring file = dir.File(L"Daskel.ini");
    CTempDir::WriteBytes(file, "; kept\r\n[Common]\r\nRunCount = 9\r\n\r\n[Install]\r\nGUID=G\r\n");
    WriteIniString(L"common", L"runcount", L"10", file);
    EXPECT_EQ(CTempDir::ReadBytes(file),
              "; kept\r\n[Common]\r\nRunCount =10\r\n\r\n[Install]\r\nGUID=G\r\n");
}

TEST(PosixStore, Utf8ValuesAndByteOrderMark) {
    CTempDir dir;
    const std::wstring file = dir.File(L"Daskel.ini");
    // The file starts with a byte order mark, which must not hide the section header that follows
    // it on the same line.
    CTempDir::WriteBytes(file, "\xEF\xBB\xBF[Common]\nRefer=\xE6\x8F\x90\xE7\xA4\xBA\n");
    EXPECT_EQ(GetIniString(L"Common", L"Refer", L"", file), L"\u63D0\u793A");
    WriteIniString(L"Common", L"UID", L"\u00E9t\u00E9", file);
    // The mark and the untouched line stay, and the new key goes to the end of its section with
    // the line break the file already uses.
    EXPECT_EQ(CTempDir::ReadBytes(file),
              "\xEF\xBB\xBF[Common]\nRefer=\xE6\x8F\x90\xE7\xA4\xBA\nUID=\xC3\xA9t\xC3\xA9\n");
}

TEST(PosixStore, FileModeIsKept) {
    CTempDir dir;
    const std::wstring file = dir.File(L"Daskel.ini");
    CTempDir::WriteBytes(file, "[A]\nx=1\n");
    // A mode other than the usual 0644 shows whether a rewrite carries the old mode over or leaves
    // a newly created file with default rights.
    chmod(std::filesystem::path(file).c_str(), 0640);
    WriteIniString(L"A", L"x", L"2", file);
    struct stat info;
    ASSERT_EQ(stat(std::filesystem::path(file).c_str(), &info), 0);
    // The mask removes the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(PosixStore, HostileFiles) {
    CTempDir dir;
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        // A huge file: the first megabyte is read, the rest ignored.
        {"huge", "[Common]\nRefer=r\n" + std::string(5u << 20, 'x') + "\n[Common]\nUID=u\n"},
        {"binary", Bytes("\0\xFF\xFE garbage\n[Common]\nRefer=r\0tail\n\xC3(\xF0\x28\n"
                         "[Install]\n\x80\x81=\x82\nGUID=g\n")},
        {"unterminated header", "[Common\nRefer=r"},
        {"one endless line", std::string(3u << 20, '[')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = dir.File(L"hostile.ini");
        CTempDir::WriteBytes(file, c.content);
        // A damaged file may give the stored value or the default, but nothing in between. The
        // exact result for the first two cases is checked after the loop.
        const std::wstring refer = GetIniString(L"Common", L"Refer", L"d", file);
        EXPECT_TRUE(refer == L"r" || refer == L"d");
        // In the huge file UID does exist, but behind five megabytes of filler and so outside the
        // part that is read.
        EXPECT_EQ(GetIniString(L"Common", L"UID", L"d", file), L"d");
        EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 7, file), 7);
    }
    const std::wstring file = dir.File(L"hostile.ini");
    // The loop reuses one file name and leaves the last case in it, so the content is written
    // again.
    CTempDir::WriteBytes(file, cases[0].content);
    EXPECT_EQ(GetIniString(L"Common", L"Refer", L"d", file), L"r");
    // Too big to rewrite without losing its tail: left as it is.
    WriteIniString(L"Common", L"RunCount", L"1", file);
    EXPECT_EQ(std::filesystem::file_size(file), cases[0].content.size());

    CTempDir::WriteBytes(file, cases[1].content);
    // The value ends at the zero byte, giving "r" and not "r" with "tail" behind it. The garbage
    // line before the header does not hide the section.
    EXPECT_EQ(GetIniString(L"Common", L"Refer", L"d", file), L"r");
    // The malformed line between the header and GUID is passed over as well.
    EXPECT_EQ(GetIniString(L"Install", L"GUID", L"d", file), L"g");
}

TEST(PosixStore, SpecialFilesGiveDefaults) {
    CTempDir dir;
    const std::wstring fifo = dir.File(L"fifo.ini");
    // An ordinary blocking open of a FIFO waits for the other end, which nobody opens here, so the
    // calls below must return without such a wait.
    ASSERT_EQ(mkfifo(std::filesystem::path(fifo).c_str(), 0600), 0);
    EXPECT_EQ(GetIniString(L"A", L"x", L"d", fifo), L"d");
    WriteIniString(L"A", L"x", L"1", fifo);
    // A store that renamed a new file over the old name would have turned the FIFO into a regular
    // file.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    const std::wstring folder = dir.File(L"folder.ini");
    std::filesystem::create_directory(folder);
    EXPECT_EQ(GetIniInt(L"A", L"x", 3, folder), 3);
    WriteIniString(L"A", L"x", L"1", folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(PosixStore, ThreadsIncrementingTogetherLoseNothing) {
    // The lock spans read-modify-write, so concurrent writers of different keys all land.
    CTempDir dir;
    const std::wstring file = dir.File(L"Daskel.ini");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Each thread writes only its own key. If another thread wrote back a copy read before
            // the last update, the key would end at an older value such as 24, or be absent and
            // read as 0.
            for (int i = 1; i <= 25; ++i)
                WriteIniString(L"Common", L"K" + std::to_wstring(t), std::to_wstring(i), file);
        });
    // The values are final only after all writers have finished.
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(GetIniInt(L"Common", L"K" + std::to_wstring(t), 0, file), 25);
}

// The environment belongs to the whole process, so the three variables are saved before each test
// and put back afterwards, even when an assertion fails.
class EnvironmentFolders : public ::testing::Test {
protected:
    void SetUp() override {
        Save("XDG_DATA_HOME", m_savedData);
        Save("HOME", m_savedHome);
        Save("TMPDIR", m_savedTemp);
        SetAppDataFolderForTesting(L"");
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", m_savedData);
        Restore("HOME", m_savedHome);
        Restore("TMPDIR", m_savedTemp);
        SetAppDataFolderForTesting(L"");
    }
    // The slot stays empty for an unset variable. Restore can then tell it from one set to an
    // empty string and removes it again.
    static void Save(const char* name, std::optional<std::string>& slot) {
        if (const char* value = std::getenv(name)) slot = value;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            setenv(name, slot->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> m_savedData, m_savedHome, m_savedTemp;
    // Created before SetUp and removed after TearDown, so its own location does not depend on the
    // TMPDIR that a test sets.
    CTempDir m_dir;
};

TEST_F(EnvironmentFolders, DataHomeFromXdgOrHome) {
    setenv("XDG_DATA_HOME", m_dir.Path().c_str(), 1);
    EXPECT_EQ(GetDataDir(), m_dir.Folder() + L"quarne/zem/");
    // Asking for the folder also creates it, including the parent that was not there.
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.Path() / "quarne" / "zem"));

    // Unset or relative: ~/.local/share.
    for (const char* xdg : {static_cast<const char*>(nullptr), "relative/path"}) {
        SetAppDataFolderForTesting(L"");
        if (xdg)
            setenv("XDG_DATA_HOME", xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        // The home folder does not exist on the first pass, so the whole chain below it has to be
        // created.
        setenv("HOME", (m_dir.Path() / "home").c_str(), 1);
        EXPECT_EQ(GetDataDir(), m_dir.Folder() + L"home/.local/share/quarne/zem/");
        EXPECT_TRUE(std::filesystem::is_directory(m_dir.Path() / "home/.local/share/quarne/zem"));
    }
}

TEST_F(EnvironmentFolders, TempFromTmpdir) {
    setenv("TMPDIR", m_dir.Path().c_str(), 1);
    // TMPDIR is given without a trailing separator and comes back with one.
    EXPECT_EQ(GetTempDir(), m_dir.Folder());
    SetAppDataFolderForTesting(L"");
    unsetenv("TMPDIR");
    EXPECT_EQ(GetTempDir(), L"/tmp/");
}

// What a write killed midway leaves (the settings name, a dot and six letters or digits) goes
// at the next start; every other file next to the settings stays, and so does a temporary
// file while another process holds the store's lock (a write of its own in progress).
TEST(PosixStore, StaleTemporaryFilesOfTheStoreAreRemoved) {
    struct Entry {
        const char* name;
        bool removed;
    } const entries[] = {
        {"Daskel.ini.aB3xYz", true}, {"Daskel.ini.000000", true},   {"Daskel.ini.lock", false},
        {"Daskel.ini.aB3xY", false}, {"Daskel.ini.aB3xYzz", false}, {"Daskel.ini.aB-xYz", false},
        {"Other.ini.aB3xYz", false}, {"Daskel.ini", false},         {"xDaskel.ini.aB3xYz", false},
    };
    for (const bool lockedByAnother : {true, false}) {
        SCOPED_TRACE(lockedByAnother ? "store locked" : "store free");
        CTempDir dir;
        const std::wstring file = dir.File(L"Daskel.ini");
        for (const Entry& e : entries)
            CTempDir::WriteBytes(dir.File(std::filesystem::path(e.name).wstring()), "x");
        // A folder and a link with the temporary pattern are not the store's files.
        std::filesystem::create_directory(dir.Path() / "Daskel.ini.Dir123");
        std::filesystem::create_symlink(dir.Path() / "Other.ini.aB3xYz",
                                        dir.Path() / "Daskel.ini.Link12");
        int held = -1;
        if (lockedByAnother) {
            held = open((dir.Path() / "Daskel.ini.lock").c_str(), O_RDWR);
            ASSERT_EQ(flock(held, LOCK_EX), 0);
        }
        RemoveStaleIniTemporaries(file);
        for (const Entry& e : entries)
            EXPECT_EQ(std::filesystem::exists(dir.Path() / e.name),
                      !(e.removed && !lockedByAnother))
                << e.name;
        EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "Daskel.ini.Dir123"));
        EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "Daskel.ini.Link12"));
        if (held >= 0) close(held);
    }
}

// The start removes what a launcher killed while it wrote its settings left behind.
TEST(PosixStore, TheStartRemovesStaleTemporaryFilesOfTheSettings) {
    CTempDir appData;
    SetAppDataFolderForTesting(appData.Folder());
    ResetLauncherSettingsForTesting(L"zemrath");
    const std::wstring settings = GetSettingsIniPath();
    CTempDir::WriteBytes(settings + L".Xy12Ab", "[Common]\r\nRunCount=");
    CTempDir::WriteBytes(settings + L".keep", "x");
    LauncherSettings loaded;
    LoadLauncherSettings(loaded);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(settings + L".Xy12Ab")));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(settings + L".keep")));
    EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 0, L""), 1);
    ResetLauncherSettingsForTesting(L"zemrath");
    SetAppDataFolderForTesting(L"");
}

}  // namespace
