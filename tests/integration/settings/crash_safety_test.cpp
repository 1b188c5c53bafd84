// A writer killed at any moment leaves the settings file as it was before or after one
// whole write; writers in two processes lose none of each other's keys.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "settings/ini_store.h"

namespace {

namespace fs = std::filesystem;

class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("zem-crash-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_file = m_dir / "Daskel.ini";
        // A file of some size, so that each rewrite takes a while to write.
        std::ofstream out(m_file, std::ios::binary);
        out << "; settings\r\n[Keep]\r\n";
        for (int i = 0; i < 300; ++i) out << "Key" << i << "=value number " << i << "\r\n";
        out << "[Common]\r\nRunCount=3\r\n";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    pid_t StartWriter(const std::string& key, int count) {
        const pid_t child = fork();
        if (child == 0) {
            execl(ZEM_INI_WRITER, ZEM_INI_WRITER, m_file.c_str(), key.c_str(),
                  std::to_string(count).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return child;
    }

    // A writer that counts key up count times, printing the numbers it got into output.
    pid_t StartCounter(const std::string& key, int count, const fs::path& output) {
        const pid_t child = fork();
        if (child == 0) {
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
            execl(ZEM_INI_WRITER, ZEM_INI_WRITER, m_file.c_str(), key.c_str(),
                  std::to_string(count).c_str(), "count", static_cast<char*>(nullptr));
            _exit(127);
        }
        return child;
    }

    // Every line of the original is there, and the writer's two keys belong to one moment.
    void ExpectWhole(const std::wstring& key, int& counterSeen) {
        const std::wstring file = m_file.wstring();
        for (int i = 0; i < 300; i += 37)
            ASSERT_EQ(GetIniString(L"Keep", L"Key" + std::to_wstring(i), L"", file),
                      L"value number " + std::to_wstring(i));
        ASSERT_EQ(GetIniInt(L"Common", L"RunCount", 0, file), 3);
        const int counter = GetIniInt(L"Common", key, 0, file);
        const std::wstring pad = GetIniString(L"Common", key + L"Pad", L"", file);
        if (counter > 0) {
            // The pad is written after the counter: it holds the same number or the one before.
            const std::wstring same = std::wstring(200, L'p') + std::to_wstring(counter);
            const std::wstring before = std::wstring(200, L'p') + std::to_wstring(counter - 1);
            ASSERT_TRUE(pad == same.substr(0, 259) ||
                        (counter == 1 ? pad.empty() : pad == before.substr(0, 259)));
        }
        counterSeen = counter;
        std::ifstream in(m_file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), 300u * 20u);
        ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    }

    fs::path m_dir;
    fs::path m_file;
};

TEST_F(CrashSafety, KilledWriterLeavesOldOrNewFile) {
    std::mt19937 random(12345);
    int roundsWithWrites = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A key of its own per round, so that its pad can only come from this writer.
        const std::string key = "Counter" + std::to_string(round);
        const pid_t child = StartWriter(key, 100000);
        ASSERT_GT(child, 0);
        // The kill must land among the writes, whatever the machine's load: wait (bounded)
        // for the writer's first one, then a random moment more.
        const std::wstring wideKey(key.begin(), key.end());
        for (int wait = 0; wait < 5000 && GetIniInt(L"Common", wideKey, 0, m_file.wstring()) == 0;
             ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it was killed";
        int lastSeen = 0;
        ExpectWhole(std::wstring(key.begin(), key.end()), lastSeen);
        if (HasFatalFailure()) return;
        roundsWithWrites += lastSeen > 0;
    }
    // The kills landed among writes, not before the first one.
    EXPECT_EQ(roundsWithWrites, 25);
    // The next start removes what the killed writes left; the settings and the lock stay.
    RemoveStaleIniTemporaries(m_file.wstring());
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(m_dir))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"Daskel.ini", "Daskel.ini.lock"}));
}

TEST_F(CrashSafety, TwoWriterProcessesLoseNoKeys) {
    const pid_t first = StartWriter("First", 150);
    const pid_t second = StartWriter("Second", 150);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(waitpid(second, &status, 0), second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    int seen = 0;
    ExpectWhole(L"First", seen);
    EXPECT_EQ(seen, 150);
    seen = 0;
    ExpectWhole(L"Second", seen);
    EXPECT_EQ(seen, 150);
}

// Two launchers starting at once on the same data: each start gets a count of its own.
TEST_F(CrashSafety, TwoCountingProcessesNeverGetTheSameNumber) {
    const pid_t first = StartCounter("RunCount", 150, m_dir / "first.txt");
    const pid_t second = StartCounter("RunCount", 150, m_dir / "second.txt");
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(waitpid(second, &status, 0), second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::set<int> numbers;
    int lines = 0;
    for (const char* name : {"first.txt", "second.txt"}) {
        std::ifstream in(m_dir / name);
        for (int n; in >> n; ++lines) numbers.insert(n);
    }
    EXPECT_EQ(lines, 300);
    EXPECT_EQ(numbers.size(), 300u);
    EXPECT_EQ(*numbers.begin(), 4);
    EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 0, m_file.wstring()), 303);
}

}  // namespace
