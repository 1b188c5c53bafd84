// The demo platform's request log holds every request line as the client sent it, with the
// status answered, also for requests its HTTP library refuses to parse.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "demo_platform.h"

namespace {

// Sends raw bytes and reads the answer until the server closes.
std::string Exchange(int port, const std::string& request) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        timeval limit = {10, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        char buf[4096];
        for (ssize_t n; (n = recv(fd, buf, sizeof(buf), 0)) > 0;) answer.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    return answer;
}

TEST(DemoRequestLog, EveryRequestLineAsReceivedWithItsStatus) {
    const auto log = std::filesystem::temp_directory_path() /
                     ("zem-demo-requests-" + std::to_string(getpid()) + ".log");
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
    for (const auto& c : cases) {
        const std::string answer = Exchange(port, c.request);
        EXPECT_EQ(answer.compare(0, 9, "HTTP/1.1 "), 0) << c.logged;
    }
    demo.Stop();
    std::ifstream in(log, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& c : cases) EXPECT_NE(text.find(c.logged + "\n"), std::string::npos) << c.logged << "\n" << text;
    std::filesystem::remove(log);
}

}  // namespace
