// HTTP responses as the request logic sees them through the transport: a loopback server in
// this process answers each request with the input bytes, then closes the connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "fuzz_input.h"
#include "net/download_task.h"
#include "net/perform_request.h"

namespace {

class CLoopbackServer {
public:
    CLoopbackServer() {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_listener, 16) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }
    unsigned Port() const { return m_port; }
    void SetResponse(std::string response) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_response = std::move(response);
    }

private:
    void Serve() {
        for (;;) {
            const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            // The request up to its blank line; its content does not matter here.
            std::string request;
            char chunk[4096];
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                const ssize_t got = recv(connection, chunk, sizeof chunk, 0);
                if (got <= 0) break;
                request.append(chunk, static_cast<std::size_t>(got));
            }
            std::string response;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                response = m_response;
            }
            for (std::size_t sent = 0; sent < response.size();) {
                const ssize_t wrote = send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (wrote <= 0) break;
                sent += static_cast<std::size_t>(wrote);
            }
            shutdown(connection, SHUT_WR);
            close(connection);
        }
    }

    int m_listener = -1;
    unsigned m_port = 0;
    std::mutex m_lock;
    std::string m_response;
};

CLoopbackServer& Server() {
    static CLoopbackServer* server = new CLoopbackServer;
    return *server;
}

const std::string& Folder() { return FuzzTempFolder(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    CLoopbackServer& server = Server();
    server.SetResponse(std::string(reinterpret_cast<const char*>(data), size));
    DownloadTask task;
    task.url = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/quarne/zem/official/app.ini";
    task.targetPath = Utf8ToWide(Folder() + "/");
    task.nameFromUrl = true;
    CStopFlag stop;
    const HttpResult result = PerformRequest(task, stop);
    // A transfer reported as done has its file.
    if (result == HttpResult::Ok) FUZZ_CHECK(access((Folder() + "/app.ini").c_str(), F_OK) == 0);
    unlink((Folder() + "/app.ini").c_str());
    return 0;
}
