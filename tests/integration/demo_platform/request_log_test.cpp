// The demo platform's request log holds every request line as the client sent it, with the
// status answered, also for requests its HTTP library refuses to parse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "demo_platform.h"
#include "exchange.h"

namespace {

TEST(DemoRequestLog, EveryRequestLineAsReceivedWithItsStatus) {
    const auto log = std::filesystem::temp_directory_path() /
                     ("zem-demo-requests-" + std::to_string(getpid()) + ".log");
    // A log left behind by an earlier process with the same id could otherwise satisfy the
    // searches below.
    std::filesystem::remove(log);
    DemoPlatformOptions options;
    options.requestLogPath = log.string();
    DemoPlatform demo(options);
    const int port = demo.Start();
    ASSERT_GT(port, 0);
    const struct {
        std::string request;
        std::string logged;
    } cases[] = {
        {"GET /zem/wd/index.html?referer=x HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n",
         "GET /zem/wd/index.html?referer=x 200"},
        {"GET /ps.gif?e2=a b HTTP/1.1\r\nHost: h\r\n\r\n", "GET /ps.gif?e2=a b 400"},
        {"GET /no/such/page HTTP/1.1\r\nHost: h\r\n\r\n", "GET /no/such/page 404"},
    };
    // Only the protocol prefix is checked on the wire; the status is checked through the log. The
    // space in "a b" breaks the second request line, so it gets 400 and must still be logged
    // unchanged.
    for (const auto& c : cases) {
        const std::string answer = Exchange(port, c.request);
        EXPECT_EQ(answer.compare(0, 9, "HTTP/1.1 "), 0) << c.logged;
    }
    // The log is read only after the platform has stopped, when no request is in progress any
    // more.
    demo.Stop();
    std::ifstream in(log, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The added line end makes the status the last thing on its line.
    for (const auto& c : cases)
        EXPECT_NE(text.find(c.logged + "\n"), std::string::npos) << c.logged << "\n" << text;
    std::filesystem::remove(log);
}

}  // namespace
