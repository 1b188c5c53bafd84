// The demo platform's fixed port: the tests and scripts start one platform after another on
// the same port, and two at once must not share it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "demo_platform.h"
#include "exchange.h"

namespace {

namespace fs = std::filesystem;

DemoPlatformOptions Options(bool withRequestLog, int port) {
    DemoPlatformOptions options;
    options.port = port;
    if (withRequestLog) {
        options.requestLogPath =
            (fs::temp_directory_path() / ("zem-demo-port-" + std::to_string(getpid()) + ".log"))
                .string();
    }
    return options;
}

// The platform answers a request that asks it to close the connection; closing first, it
// leaves that connection waiting out its time on the platform's port.
int StartAnswerAndStop(bool withRequestLog) {
    DemoPlatform first(Options(withRequestLog, 0));
    const int port = first.Start();
    if (port <= 0) return port;
    Exchange(port, "GET /zem/wd/index.html HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
    first.Stop();
    return port;
}

TEST(DemoPlatformPort, APortJustLeftByAnotherPlatformIsTakenAgainAtOnce) {
    for (bool firstLogs : {false, true}) {
        for (bool nextLogs : {false, true}) {
            SCOPED_TRACE(std::string(firstLogs ? "logging" : "plain") + " then " +
                         (nextLogs ? "logging" : "plain"));
            const int port = StartAnswerAndStop(firstLogs);
            ASSERT_GT(port, 0);
            DemoPlatform next(Options(nextLogs, port));
            EXPECT_EQ(port, next.Start());
            next.Stop();
        }
    }
    fs::remove(Options(true, 0).requestLogPath);
}

TEST(DemoPlatformPort, ARunningPlatformKeepsItsPortToItself) {
    for (bool firstLogs : {false, true}) {
        DemoPlatform first(Options(firstLogs, 0));
        const int port = first.Start();
        ASSERT_GT(port, 0);
        for (bool secondLogs : {false, true}) {
            SCOPED_TRACE(std::string(firstLogs ? "logging" : "plain") + " then " +
                         (secondLogs ? "logging" : "plain"));
            DemoPlatform second(Options(secondLogs, port));
            EXPECT_EQ(-1, second.Start());
        }
        first.Stop();
    }
    fs::remove(Options(true, 0).requestLogPath);
}

}  // namespace
