// One table of INI scenarios, run against the platform's store: the private-profile
// functions on Windows, our own store on Linux. Both must give the same answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "settings/ini_store.h"
#include "temp_dir.h"

namespace {

// One call of WriteIniString; the entries of a scenario are applied in the order listed.
struct Write {
    const wchar_t* section;
    const wchar_t* key;
    std::wstring value;
};

// The odd default text shows whether a lookup fell back: an empty value in the file reads as
// empty, a missing key as "<default>".
struct Read {
    const wchar_t* section;
    const wchar_t* key;
    std::wstring expected;
    const wchar_t* defaultValue = L"<default>";
};

// The default is -99 because 0 is already the answer for a value without digits, so the two cases
// stay apart.
struct ReadInt {
    const wchar_t* section;
    const wchar_t* key;
    int expected;
    int defaultValue = -99;
};

// All writes run before the first read, so the expected values describe the file after the last
// write. An empty content creates an empty file, which is not the same as no content.
struct Scenario {
    const char* name;
    std::optional<std::string> content;  // nothing: the file does not exist
    std::vector<Write> writes;
    std::vector<Read> reads;
    std::vector<ReadInt> intReads;
};

// Longer than the 259 characters a read returns, so it shows the cut both for a value already in
// the file and for one written through the store.
const std::wstring kLong300(300, L'v');

// Several scenarios depend on what comes first. With x=1 and x=2 in one section, a write of 7 must
// replace the first x, since lookups stop there; replacing the second would still read 1. Likewise
// [A] and a later [a] are the same name, and only the first is searched. A header with blanks
// inside its brackets must also be found by a write, or the new key would go to a second [Common]
// section.
std::vector<Scenario> Scenarios() {
    // Integers are taken from the value after its quotes are dropped, so "8" in quotes gives 8. An
    // empty value gives the default, while "abc" gives 0. Quotes go only as an enclosing pair: a
    // single opening quote stays, and so do quotes inside a value. In the last scenario each CR
    // and each LF becomes a blank, so the two line breaks turn into two blanks each; written as
    // they are, they would start a second [Common] section with its own RunCount.
    return {
        {"names match ignoring case",
         "[Common]\r\nRunCount=5\r\nRefer=abc\r\n",
         {},
         {{L"common", L"refer", L"abc"}, {L"COMMON", L"REFER", L"abc"}},
         {{L"cOmMoN", L"runcount", 5}}},
        {"missing section and key give the default",
         "[Common]\r\nRefer=abc\r\n",
         {},
         {{L"Common", L"UID", L"<default>"},
          {L"Install", L"Refer", L"<default>"},
          {L"Common", L"UID", L"", L""}},
         {{L"Common", L"TopMost", 0, 0}, {L"Common", L"TopMost", 42, 42}}},
        {"duplicate keys: the first one counts and is the one replaced",
         "[A]\nx=1\nx=2\n",
         {{L"A", L"x", L"7"}},
         {{L"A", L"x", L"7"}},
         {}},
        {"blanks inside a header's brackets are not part of its name",
         "[ Common ]\r\nRunCount=5\r\n[\tInstall ]\r\nGUID=G\r\n",
         {{L"Common", L"Refer", L"r"}},
         {{L"Common", L"Refer", L"r"}, {L"Install", L"GUID", L"G"}},
         {{L"Common", L"RunCount", 5}}},
        {"duplicate sections: lookups use the first",
         "[A]\nx=1\n[B]\ny=2\n[a]\nx=9\n",
         {},
         {{L"A", L"x", L"1"}, {L"B", L"y", L"2"}},
         {}},
        {"values with = and blanks",
         "[A]\nurl = http://h/p?a=1&b=2 \nsp=  two words  \n",
         {{L"A", L"w", L"a=b c"}},
         {{L"A", L"url", L"http://h/p?a=1&b=2"},
          {L"A", L"sp", L"two words"},
          {L"A", L"w", L"a=b c"}},
         {}},
        {"a 300-character value is read back cut to 259",
         "[A]\nlong=" + std::string(300, 'v') + "\n",
         {},
         {{L"A", L"long", kLong300.substr(0, 259)}},
         {}},
        {"a 300-character value written is read back cut to 259",
         "",
         {{L"A", L"long", kLong300}},
         {{L"A", L"long", kLong300.substr(0, 259)}},
         {}},
        {"missing file: defaults, and the first write creates it",
         std::nullopt,
         {{L"Common", L"RunCount", L"1"}},
         {{L"Common", L"RunCount", L"1"}, {L"Common", L"Refer", L"<default>"}},
         {{L"Common", L"RunCount", 1}}},
        {"keys before any section belong to no section",
         "x=1\r\n[A]\r\ny=2\r\n",
         {{L"A", L"z", L"3"}},
         {{L"A", L"x", L"<default>"}, {L"A", L"y", L"2"}, {L"A", L"z", L"3"}},
         {}},
        {"LF file: writes keep the other keys",
         "[Common]\nRunCount=9\nRefer=r\n\n[Install]\nGUID=G\n",
         {{L"Common", L"RunCount", L"10"},
          {L"Install", L"InstallTime", L"2016-08-05 12:34:56"},
          {L"Error", L"ErrorUrl", L"http://h/x"}},
         {{L"Common", L"Refer", L"r"},
          {L"Install", L"GUID", L"G"},
          {L"Install", L"InstallTime", L"2016-08-05 12:34:56"},
          {L"Error", L"ErrorUrl", L"http://h/x"}},
         {{L"Common", L"RunCount", 10}}},
        {"CRLF file: writes keep the other keys",
         "[Common]\r\nRunCount=9\r\nRefer=r\r\n\r\n[Install]\r\nGUID=G\r\n",
         {{L"Common", L"RunCount", L"10"},
          {L"Install", L"InstallTime", L"2016-08-05 12:34:56"},
          {L"Error", L"ErrorUrl", L"http://h/x"}},
         {{L"Common", L"Refer", L"r"},
          {L"Install", L"GUID", L"G"},
          {L"Install", L"InstallTime", L"2016-08-05 12:34:56"},
          {L"Error", L"ErrorUrl", L"http://h/x"}},
         {{L"Common", L"RunCount", 10}}},
        {"last line without a line break",
         "[A]\nx=1",
         {{L"A", L"y", L"2"}},
         {{L"A", L"x", L"1"}, {L"A", L"y", L"2"}},
         {}},
        {"integers from the leading decimal digits",
         "[N]\na=5abc\nb=abc\nc= -12\nd=\ne=+7\nf=\"8\"\ng=007\nh=2147483647\ni=12 34\n",
         {},
         {},
         {{L"N", L"a", 5},
          {L"N", L"b", 0},
          {L"N", L"c", -12},
          {L"N", L"d", -99},
          {L"N", L"e", 7},
          {L"N", L"f", 8},
          {L"N", L"g", 7},
          {L"N", L"h", 2147483647},
          {L"N", L"i", 12},
          {L"N", L"missing", -99}}},
        {"an empty value is empty, not the default", "[A]\nx=\n", {}, {{L"A", L"x", L""}}, {}},
        {"enclosing quotes are dropped",
         "[A]\nq=\"quoted text\"\ns='single'\nhalf=\"open\nin=a\"b\"\n",
         {},
         {{L"A", L"q", L"quoted text"},
          {L"A", L"s", L"single"},
          {L"A", L"half", L"\"open"},
          {L"A", L"in", L"a\"b\""}},
         {}},
        {"a default loses its trailing blanks", "[A]\n", {}, {{L"A", L"x", L"abc", L"abc  "}}, {}},
        {"a value with a line break stays one value",
         "[Common]\nRunCount=3\n",
         {{L"Error", L"ErrorUrl", L"http://h/a\r\n[Common]\r\nRunCount=99"}},
         {{L"Error", L"ErrorUrl", L"http://h/a  [Common]  RunCount=99"}},
         {{L"Common", L"RunCount", 3}}},
    };
}

TEST(IniStore, Scenarios) {
    for (const Scenario& scenario : Scenarios()) {
        SCOPED_TRACE(scenario.name);
        // Each scenario gets a folder of its own, so no file left by an earlier one can change its
        // result.
        CTempDir dir;
        const std::wstring file = dir.File(L"test.ini");
        // Without content no file is made, and the scenario's first write has to create it.
        if (scenario.content) CTempDir::WriteBytes(file, *scenario.content);
        for (const Write& w : scenario.writes) WriteIniString(w.section, w.key, w.value, file);
        // The section and key are wide strings; going through a path turns them into narrow text
        // that the failure message can print.
        for (const Read& r : scenario.reads)
            EXPECT_EQ(GetIniString(r.section, r.key, r.defaultValue, file), r.expected)
                << "[" << std::filesystem::path(r.section).string() << "] "
                << std::filesystem::path(r.key).string();
        for (const ReadInt& r : scenario.intReads)
            EXPECT_EQ(GetIniInt(r.section, r.key, r.defaultValue, file), r.expected)
                << "[" << std::filesystem::path(r.section).string() << "] "
                << std::filesystem::path(r.key).string();
    }
}

// The store creates a missing file but not a missing folder. The write fails quietly, and later
// reads fall back to their defaults.
TEST(IniStore, MissingFolderGivesDefaultsAndWritesNothing) {
    CTempDir dir;
    const std::wstring file = dir.File(L"absent") + kPathSeparator + L"test.ini";
    WriteIniString(L"A", L"x", L"1", file);
    EXPECT_EQ(GetIniString(L"A", L"x", L"d", file), L"d");
    EXPECT_EQ(GetIniInt(L"A", L"x", 5, file), 5);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "absent"));
}

TEST(IniStore, ReadOnlyFileIsLeftAlone) {
    CTempDir dir;
    const std::wstring file = dir.File(L"test.ini");
    CTempDir::WriteBytes(file, "[Common]\r\nRunCount=4\r\n");
    // Removes just the three write bits and keeps the read bits, because the checks below still
    // have to read the file.
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
#ifdef _WIN32
    // Under Wine run as root the platform itself opens a read-only file for writing, and its
    // INI writer follows; our Linux store refuses for every user.
    if (std::ofstream(std::filesystem::path(file), std::ios::app).is_open())
        GTEST_SKIP() << "this process may write read-only files";
#endif
    // The two writes take different routes, one replacing an existing key and the other adding a
    // new one, and both must leave the file unchanged.
    WriteIniString(L"Common", L"RunCount", L"5", file);
    WriteIniString(L"Common", L"New", L"x", file);
    EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 0, file), 4);
    EXPECT_EQ(GetIniString(L"Common", L"New", L"none", file), L"none");
    // Comparing the bytes also catches a rewrite that would read back the same, such as one with
    // changed line breaks.
    EXPECT_EQ(CTempDir::ReadBytes(file), "[Common]\r\nRunCount=4\r\n");
}

// Counters racing on one file: each increment is one read-modify-write, so no two of them
// hand out the same number and none is lost. The other keys of the file stay.
TEST(IniStore, RacingIncrementsEachGetANumberOfTheirOwn) {
    CTempDir dir;
    const std::wstring file = dir.File(L"test.ini");
    CTempDir::WriteBytes(file, "[Common]\r\nRunCount=7\r\nRefer=r\r\n");
    constexpr int kThreads = 4;
    constexpr int kEach = 40;
    // Sized before the threads start and not resized afterwards. Each thread appends only to its
    // own list, so the lists need no lock and the file is the only thing the threads compete for.
    std::vector<std::vector<int>> got(kThreads);
    std::vector<std::thread> threads;
    // The thread number is captured by value, because the loop changes t while earlier threads are
    // already running.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                got[t].push_back(IncrementIniInt(L"Common", L"RunCount", file));
        });
    // The lists may be read only after every thread has ended.
    for (std::thread& thread : threads) thread.join();
    // The set drops repeats, so 4 * 40 = 160 entries mean that no number was handed out twice.
    // Starting from 7, the lowest must be 8 and the highest 167. That range holds exactly 160
    // numbers, so there is no gap either.
    std::set<int> numbers;
    for (const auto& list : got) numbers.insert(list.begin(), list.end());
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_EQ(*numbers.begin(), 8);
    EXPECT_EQ(*numbers.rbegin(), 7 + kThreads * kEach);
    // The file must end at the highest number handed out; a lower one would mean that a late write
    // had put back an older count.
    EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 0, file), 7 + kThreads * kEach);
    EXPECT_EQ(GetIniString(L"Common", L"Refer", L"", file), L"r");
}

// A missing count is treated as 0, so the first increment returns 1 and creates the file. At
// 2147483647 one more would overflow an int, so the call returns the same number again and the
// stored value stays. From there on, the numbers handed out are no longer unique.
TEST(IniStore, IncrementStartsAtOneAndStopsAtTheLargestNumber) {
    CTempDir dir;
    const std::wstring file = dir.File(L"test.ini");
    EXPECT_EQ(IncrementIniInt(L"Common", L"RunCount", file), 1);
    EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 0, file), 1);
    WriteIniString(L"Common", L"RunCount", L"2147483647", file);
    EXPECT_EQ(IncrementIniInt(L"Common", L"RunCount", file), 2147483647);
    EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 0, file), 2147483647);
}

}  // namespace
