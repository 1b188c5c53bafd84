// PerformRequest against a real HTTP server on 127.0.0.1: results, progress, files and the
// request the server sees.
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "net/http_timeouts.h"
#include "net/perform_request.h"
#include "settings/helpers.h"
#include "temp_dir.h"
#include "test_server.h"
#include "tests/common/wait_for.h"

namespace {

// Gives each test its own empty folder and an unset stop flag. A fatal failure in SetUp keeps the
// test body from running when the server is not ready.
class PerformRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!TestServerReady(why)) GTEST_FAIL() << why;
    }
    // A query that makes each request's target unique within the run.
    static std::string Tag() {
        // The counter is shared by all tests of the process, so two calls in one test differ as
        // well: the first two tags of a run end in 0 and 1. Call Tag once and keep the result when
        // the same target is looked up in the server's log later.
        static std::atomic<int> n{0};
        return "?t=" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               std::to_string(n++);
    }
    static DownloadTask Task(const std::wstring& url, const std::wstring& target = L"") {
        DownloadTask task;
        task.url = url;
        task.targetPath = target;
        return task;
    }
    // The task is passed by reference because PerformRequest writes into it: tests read targetPath
    // and overCap after the run.
    HttpResult Run(DownloadTask& task) { return PerformRequest(task, stop_); }

    CTempDir dir_;
    CStopFlag stop_;
};

std::string ReadAll(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares each byte with the one the server generates for that offset, so lost, repeated or
// swapped blocks show up. Empty data passes, which is why the caller checks the size too.
bool IsPattern(const std::string& data) {
    for (std::size_t i = 0; i < data.size(); ++i)
        if (static_cast<unsigned char>(data[i]) != TestBodyByte(i)) return false;
    return true;
}

// What RecordProgress collects and what it triggers. A null pointer means that the transfer is
// left to run; a set one ends it from inside the first progress report. The log must outlive the
// run, since the task holds only its address as a number.
struct ProgressLog {
    std::vector<int> percents;
    CStopFlag* stopAfterFirst = nullptr;
    std::atomic<bool>* cancelAfterFirst = nullptr;
};

// For a progress event, extra carries the percentage. Other events are dropped first, so that they
// neither add an entry nor trigger the stop or cancel.
void RecordProgress(std::uintptr_t userData, int kind, int event, int result,
                    std::uintptr_t extra) {
    auto* log = reinterpret_cast<ProgressLog*>(userData);
    if (event != static_cast<int>(TaskEvent::Progress)) return;
    log->percents.push_back(static_cast<int>(extra));
    if (log->stopAfterFirst) log->stopAfterFirst->Set();
    if (log->cancelAfterFirst) log->cancelAfterFirst->store(true);
}

// The directory check comes first because is_empty throws for a missing path and is also true for
// a file of zero length.
bool IsEmptyFolder(const std::filesystem::path& path) {
    return std::filesystem::is_directory(path) && std::filesystem::is_empty(path);
}

TEST_F(PerformRequestTest, WithoutTargetOnlyTheStatusCounts) {
    DownloadTask ok = Task(TestUrl("/bytes/5000000" + Tag()));
    EXPECT_EQ(Run(ok), HttpResult::Ok);
    for (const char* path : {"/status/404", "/status/500"}) {
        DownloadTask failed = Task(TestUrl(path + Tag()));
        EXPECT_EQ(Run(failed), HttpResult::StatusFailed) << path;
    }
}

TEST_F(PerformRequestTest, DownloadReportsProgressPerFullBlockAndWritesTheBody) {
    ProgressLog log;
    DownloadTask task = Task(TestUrl("/bytes/25000" + Tag()), dir_.File("body.bin"));
    task.callback = &RecordProgress;
    task.userData = reinterpret_cast<std::uintptr_t>(&log);
    task.kind = 7;
    ASSERT_EQ(Run(task), HttpResult::Ok);
    // The percentages are rounded down and fit blocks of 10240 bytes: 10240 of 25000 is 40.96,
    // giving 40; 20480 is 81.92, giving 81; the remaining 4520 bytes bring it to 100.
    EXPECT_EQ(log.percents, (std::vector<int>{40, 81, 100}));
    std::string body = ReadAll(dir_.File("body.bin"));
    EXPECT_EQ(body.size(), 25000u);
    EXPECT_TRUE(IsPattern(body));
}

TEST_F(PerformRequestTest, ZeroLengthBodyGivesAnEmptyFile) {
    // An announced length of 0 is a valid download, unlike a missing length, which is refused.
    DownloadTask task = Task(TestUrl("/bytes/0" + Tag()), dir_.File("empty.bin"));
    ASSERT_EQ(Run(task), HttpResult::Ok);
    EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "empty.bin"));
    EXPECT_EQ(std::filesystem::file_size(dir_.Path() / "empty.bin"), 0u);
}

TEST_F(PerformRequestTest, RedirectIsFollowed) {
    DownloadTask task = Task(TestUrl("/redirect/bytes/3000" + Tag()), dir_.File("r.bin"));
    ASSERT_EQ(Run(task), HttpResult::Ok);
    EXPECT_EQ(ReadAll(dir_.File("r.bin")).size(), 3000u);
}

TEST_F(PerformRequestTest, NameFromUrlWithAndWithoutFinalSeparator) {
    for (bool separator : {false, true}) {
        CTempDir folder;
        std::wstring target = folder.Wide();
        if (separator) target += kPathSeparator;
        // The number after /bytes/ sets the body's size and the last segment names the file, so
        // the address carries no tag. The run must replace the folder in targetPath with the full
        // file path, whether or not the folder ended in a separator.
        DownloadTask task = Task(TestUrl("/bytes/321/quarne/zem/official/app.ini"), target);
        task.nameFromUrl = true;
        ASSERT_EQ(Run(task), HttpResult::Ok) << separator;
        EXPECT_EQ(task.targetPath, folder.File("app.ini")) << separator;
        EXPECT_EQ(ReadAll(folder.File("app.ini")).size(), 321u) << separator;
    }
}

TEST_F(PerformRequestTest, UniqueNameIsGuidUnderscoreLastSegment) {
    DownloadTask task = Task(TestUrl("/bytes/10/setup.exe"), dir_.Wide());
    task.uniqueName = true;
    ASSERT_EQ(Run(task), HttpResult::Ok);
    std::wstring name = std::filesystem::path(task.targetPath).filename().wstring();
    // 36 characters of GUID, one underscore and the 9 of "setup.exe" make 46; the suffix therefore
    // starts at index 36.
    EXPECT_EQ(name.size(), 36u + 1 + 9) << task.targetPath;
    EXPECT_EQ(name.substr(36), L"_setup.exe");
    EXPECT_EQ(ReadAll(task.targetPath).size(), 10u);
}

TEST_F(PerformRequestTest, NameThatWouldLeaveTheFolderIsRefusedBeforeWriting) {
    // The last segments are empty, "." and "..", none of which names a file inside the folder. The
    // backslash case is added only where a backslash separates folders; elsewhere it is an
    // ordinary character in a name.
    std::vector<std::string> tails = {"/", "/x/.", "/x/.."};
    if (kPathSeparator == L'\\') tails.push_back("/y/..\\escaped.bin");
    CTempDir parent;
    std::filesystem::path folder = parent.Path() / "inner";
    std::filesystem::create_directory(folder);
    for (const std::string& tail : tails) {
        DownloadTask task = Task(TestUrl("/bytes/100" + tail), folder.wstring());
        task.nameFromUrl = true;
        EXPECT_EQ(Run(task), HttpResult::FileCreateFailed) << tail;
        // A refused name leaves the task's target as the folder it was, with no half-built path in
        // it.
        EXPECT_EQ(task.targetPath, folder.wstring()) << tail;
        EXPECT_TRUE(IsEmptyFolder(folder)) << tail;
        // The parent may hold nothing but "inner": a file that escaped by one level would make the
        // count 2.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(parent.Path()),
                                std::filesystem::directory_iterator()),
                  1)
            << tail;
    }
}

TEST_F(PerformRequestTest, MissingContentLengthFailsWithoutCreatingTheFile) {
    DownloadTask task = Task(TestUrl("/nolength/5000" + Tag()), dir_.File("n.bin"));
    // Without a length the download is refused by its headers, before the target file is opened,
    // so no empty file stays behind.
    EXPECT_EQ(Run(task), HttpResult::StatusFailed);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "n.bin"));
}

TEST_F(PerformRequestTest, BodyShorterThanAnnouncedIsAReadFailure) {
    // The server announces 25000 bytes and sends 12000. The status and headers are good, so the
    // failure must come from reading the body and not from the request.
    DownloadTask task = Task(TestUrl("/short/25000/12000" + Tag()), dir_.File("s.bin"));
    EXPECT_EQ(Run(task), HttpResult::ReadFailed);
}

TEST_F(PerformRequestTest, FileThatCannotBeCreatedOrWritten) {
    // The folder "missing" does not exist and is not created for the download, so opening the file
    // fails.
    DownloadTask create = Task(TestUrl("/bytes/100" + Tag()), dir_.File("missing/x.bin"));
    EXPECT_EQ(Run(create), HttpResult::FileCreateFailed);
    // A device that refuses every write; the failure on the last (here: only) block counts.
    std::wstring full = kPathSeparator == L'\\' ? L"Z:\\dev\\full" : L"/dev/full";
    // Opening /dev/full succeeds and only writing to it fails, which separates WriteFailed from
    // FileCreateFailed. Under Wine the Z: drive normally leads to the same device.
    DownloadTask write = Task(TestUrl("/bytes/25000" + Tag()), full);
    EXPECT_EQ(Run(write), HttpResult::WriteFailed);
}

TEST_F(PerformRequestTest, UnusableAddressesFailWithoutTraffic) {
    const std::string tag = Tag();
    // A host of 1100 letters is over the 1023 characters that an address part may have.
    const std::wstring longHost = L"http://" + std::wstring(1100, L'a') + L"/x";
    const std::wstring ftp = L"ftp://127.0.0.1:" + TestUrl("").substr(17) + L"/bytes/10" +
                             std::wstring(tag.begin(), tag.end());
    for (const std::wstring& url : {std::wstring(L"not an address"), longHost, ftp}) {
        DownloadTask task = Task(url, dir_.Wide());
        task.nameFromUrl = true;
        EXPECT_EQ(Run(task), HttpResult::ConnectFailed);
        EXPECT_EQ(task.targetPath, dir_.Wide());
    }
    EXPECT_TRUE(TestRequestsTo("/bytes/10" + tag).empty());
    EXPECT_TRUE(IsEmptyFolder(dir_.Path()));
}

TEST_F(PerformRequestTest, HttpsIsNeverSentAsPlainHttp) {
    const std::string target = "/bytes/10" + Tag();
    std::wstring url = TestUrl(target);
    // Replaces the four letters of "http" and keeps host, port and target, so the TLS handshake
    // goes to a port that speaks plain HTTP.
    url.replace(0, 4, L"https");
    DownloadTask task = Task(url, dir_.File("tls.bin"));
    SetHttpTimeouts(2000, 2000);  // a plain server may leave the handshake hanging
    HttpResult result = Run(task);
    // The timeouts are shared by the whole process, so the usual values come back right after the
    // run, before the next test can inherit the short ones.
    SetHttpTimeouts(10000, 30000);
    EXPECT_EQ(result, HttpResult::RequestFailed);
    // An entry in the log would mean that the request went out readable after the handshake
    // failed.
    EXPECT_TRUE(TestRequestsTo(target).empty());
}

TEST_F(PerformRequestTest, ConnectionResetIsARequestFailure) {
    DownloadTask task = Task(TestResetUrl("/bytes/10"), dir_.File("reset.bin"));
    HttpResult result = Run(task);
    // Wine's WinINet sees the reset either while sending or, when the send has already been
    // reported done, as a missing status: which one depends on timing.
    if (RunningUnderWine())
        EXPECT_TRUE(result == HttpResult::StatusFailed || result == HttpResult::RequestFailed)
            << int(result);
    else
        EXPECT_EQ(result, HttpResult::RequestFailed);
    // Whichever result the reset gives, it comes before a usable answer, so no file may have been
    // created.
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "reset.bin"));
}

TEST_F(PerformRequestTest, StopDuringSlowDownloadEndsAtTheNextBlock) {
    ProgressLog log;
    log.stopAfterFirst = &stop_;
    DownloadTask task = Task(TestUrl("/slow/102400/200" + Tag()), dir_.File("slow.bin"));
    task.callback = &RecordProgress;
    task.userData = reinterpret_cast<std::uintptr_t>(&log);
    EXPECT_EQ(Run(task), HttpResult::Stopped);
    // One block of 10240 out of 102400 bytes is 10 percent. A second entry would mean that another
    // block was reported after the stop. The braces make a list holding the single value 10, not
    // ten zeros.
    EXPECT_EQ(log.percents, std::vector<int>{10});
}

// The owner's cancel (the player's, for the installer) ends one task as a stop would, with the
// worker's own stop flag untouched.
TEST_F(PerformRequestTest, CancelDuringSlowDownloadEndsAtTheNextBlock) {
    ProgressLog log;
    DownloadTask task = Task(TestUrl("/slow/102400/200" + Tag()), dir_.File("cancelled.bin"));
    task.cancel = std::make_shared<std::atomic<bool>>(false);
    // The log borrows the flag; the task's shared pointer keeps it alive for the whole run.
    log.cancelAfterFirst = task.cancel.get();
    task.callback = &RecordProgress;
    task.userData = reinterpret_cast<std::uintptr_t>(&log);
    EXPECT_EQ(Run(task), HttpResult::Stopped);
    EXPECT_EQ(log.percents, std::vector<int>{10});
    EXPECT_FALSE(stop_.IsSet());
}

TEST_F(PerformRequestTest, StopAbortsARequestTheServerNeverAnswers) {
    const std::string target = "/stall" + Tag();
    DownloadTask task = Task(TestUrl(target), dir_.File("stall.bin"));
    // The stop comes once the server holds the request it will never answer.
    std::thread stopper([this, target] {
        // If the request does not arrive within 10 seconds the stop is set anyway, so the run
        // still ends; the time check below then fails instead of the test hanging.
        zemtest::WaitUntil([&] { return !TestRequestsTo(target).empty(); }, 10);
        stop_.Set();
    });
    auto start = std::chrono::steady_clock::now();
    HttpResult result = Run(task);
    auto elapsed = std::chrono::steady_clock::now() - start;
    // Join before the checks: the thread uses the fixture's stop flag and must be finished before
    // the fixture goes away.
    stopper.join();
    EXPECT_EQ(result, HttpResult::Stopped);
    // Far below the 30 s stall bound: the stop, not a time-out, ended it.
    EXPECT_LT(elapsed, std::chrono::seconds(10));
}

// The player's cancel while the server holds the transfer (no headers yet, or a body that
// stops coming) ends it at once, as the stop request does: the transport watches the cancel
// too, instead of waiting for the 30 s stall bound.
TEST_F(PerformRequestTest, CancelAbortsATransferTheServerHolds) {
    struct Case {
        const char* name;
        std::string path;
        bool afterFirstBlock;  // cancelled once the body began, else once the request arrived
    };
    // Each tag is made once and stored in the path, so the address requested and the target looked
    // up in the log are the same text.
    const Case cases[] = {
        {"never answered", "/stall" + Tag(), false},
        {"body stalls after its first block", "/slow/102400/60000" + Tag(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> sawBlock{false};
        DownloadTask task = Task(TestUrl(c.path), dir_.File("held.bin"));
        task.cancel = std::make_shared<std::atomic<bool>>(false);
        // The lambda captures nothing; like the other callbacks it gets its state through
        // userData, here the address of sawBlock.
        task.callback = [](std::uintptr_t userData, int, int event, int, std::uintptr_t) {
            if (event == static_cast<int>(TaskEvent::Progress))
                reinterpret_cast<std::atomic<bool>*>(userData)->store(true);
        };
        task.userData = reinterpret_cast<std::uintptr_t>(&sawBlock);
        // The thread sets the flag through this pointer and so never touches the task while the
        // run is working on it.
        std::shared_ptr<std::atomic<bool>> cancel = task.cancel;
        std::atomic<bool> done{false};
        std::thread player([&] {
            // Without the check of done, a run that ended before its first block or before its
            // request arrived would leave this loop waiting forever and the join below hanging.
            while (!done &&
                   !(c.afterFirstBlock ? sawBlock.load() : !TestRequestsTo(c.path).empty()))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            cancel->store(true);
        });
        const auto start = std::chrono::steady_clock::now();
        const HttpResult result = Run(task);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // Must be set before the join, since it is the loop's only way out when the awaited event
        // never comes.
        done = true;
        player.join();
        EXPECT_EQ(result, HttpResult::Stopped);
        EXPECT_FALSE(stop_.IsSet());
        // Far below the 30 s stall bound: the cancel, not a time-out, ended it.
        EXPECT_LT(elapsed, std::chrono::seconds(10));
    }
}

// A body announced over the cap is refused before anything is written, and the connection is
// dropped rather than drained for reuse: 1 GiB never has to cross it.
TEST_F(PerformRequestTest, ABodyOverItsCapIsDroppedNotDrained) {
    const std::string path = "/bytes/1073741824" + Tag();
    DownloadTask task = Task(TestUrl(path), dir_.File("capped.bin"));
    // The announced 1073741824 bytes are far over these 65536, so the headers alone decide.
    task.maxBytes = 64 * 1024;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(task), HttpResult::StatusFailed);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // StatusFailed has other causes too, such as a missing length; overCap tells this one apart.
    EXPECT_TRUE(task.overCap);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "capped.bin"));
    // Draining 1 GiB took more than a minute under Wine; dropping takes a moment.
    EXPECT_LT(elapsed, std::chrono::seconds(20));
    const std::vector<RecordedRequest> seen = TestRequestsTo(path);
    // Exactly one request: a refusal must not lead to a second try. The fatal check also guards
    // the index below.
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("close", seen[0].Header("Connection"));
}

TEST_F(PerformRequestTest, ServerThatNeverAnswersTimesOut) {
    // The second value is the stall bound, cut from 30 seconds to 1.5 so that the test ends soon.
    // No stop is set, so the result is RequestFailed and not Stopped.
    SetHttpTimeouts(2000, 1500);
    DownloadTask task = Task(TestUrl("/stall" + Tag()), dir_.File("stall.bin"));
    HttpResult result = Run(task);
    SetHttpTimeouts(10000, 30000);
    EXPECT_EQ(result, HttpResult::RequestFailed);
}

TEST_F(PerformRequestTest, ServerSeesMethodTargetAgentAndPostHeader) {
    const std::string getTarget = "/status/200" + Tag();
    DownloadTask get = Task(TestUrl(getTarget));
    ASSERT_EQ(Run(get), HttpResult::Ok);

    // The escape %41 stands for "A". The log is searched for the text with the escape in it, so
    // the request is found only when the target was sent without being decoded.
    const std::string postTarget = "/status/200" + Tag() + "&x=%41b";
    const char form[] = "name=zem&value=1%262";
    DownloadTask post = Task(TestUrl(postTarget));
    // The method is not set anywhere: a task with a body goes out as POST, one without as GET. The
    // 1 leaves out the terminating zero, so 20 of the array's 21 bytes are sent.
    post.bodyLength = sizeof(form) - 1;
    post.body = std::make_unique<unsigned char[]>(post.bodyLength);
    std::memcpy(post.body.get(), form, post.bodyLength);
    ASSERT_EQ(Run(post), HttpResult::Ok);

    std::vector<RecordedRequest> gets = TestRequestsTo(getTarget);
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].method, "GET");
    EXPECT_EQ(gets[0].Header("User-Agent"), "HTTPDownloader");
    EXPECT_TRUE(gets[0].body.empty());

    std::vector<RecordedRequest> posts = TestRequestsTo(postTarget);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].Header("User-Agent"), "HTTPDownloader");
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8;");
    EXPECT_EQ(posts[0].body, form);
}

}  // namespace
