// HTTP responses as the request logic sees them through the transport: a loopback server in
// this process answers each request with the input bytes, then closes the connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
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
        if (m_listener < 0 ||
            bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_listener, 16) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }
    unsigned Port() const { return m_port; }
    std::string Response() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_response;
    }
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
                const ssize_t wrote =
                    send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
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
    // Created on first use and never deleted, so that the detached thread still has its lock and
    // response while the process exits.
    static CLoopbackServer* server = new CLoopbackServer;
    return *server;
}

const std::string& Folder() { return FuzzTempFolder(); }

// The body length a plain "200" response announces: its one Content-Length value (every
// header of that name the same digits), with no Transfer-Encoding; -1 when the response is
// anything else, or when its header block is not plain "Name: value" lines ended by CR LF.
long long AnnouncedLength(const std::string& response, std::string& body) {
    const std::size_t end = response.find("\r\n\r\n");
    if (end == std::string::npos || response.compare(0, 13, "HTTP/1.1 200 ") != 0) return -1;
    body = response.substr(end + 4);
    // Only lines ended by CR LF: a bare CR or LF is read differently by different clients.
    for (std::size_t i = 0; i < end + 2; ++i) {
        if (response[i] == '\r' && response[i + 1] != '\n') return -1;
        if (response[i] == '\n' && (i == 0 || response[i - 1] != '\r')) return -1;
    }
    long long length = -1;
    std::size_t at = response.find("\r\n") + 2;
    while (at < end + 2) {
        const std::size_t lineEnd = response.find("\r\n", at);
        const std::string line = response.substr(at, lineEnd - at);
        at = lineEnd + 2;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) return -1;
        std::string name = line.substr(0, colon);
        for (char& c : name) {
            if (c <= ' ' || static_cast<unsigned char>(c) >= 0x7F) return -1;
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
        if (name == "transfer-encoding") return -1;
        if (name != "content-length") continue;
        if (value.empty() || value.size() > 12 ||
            value.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        const long long n = std::stoll(value);
        if (length >= 0 && n != length) return -1;
        length = n;
    }
    return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    CLoopbackServer& server = Server();
    server.SetResponse(std::string(reinterpret_cast<const char*>(data), size));
    DownloadTask task;
    task.url =
        L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/quarne/zem/official/app.ini";
    task.targetPath = Utf8ToWide(Folder() + "/");
    task.nameFromUrl = true;
    CStopFlag stop;
    const HttpResult result = PerformRequest(task, stop);
    // A transfer reported as done has its file, and when the response announced its length,
    // the file is exactly that many bytes of the body.
    if (result == HttpResult::Ok) {
        FUZZ_CHECK(access((Folder() + "/app.ini").c_str(), F_OK) == 0);
        std::string body;
        const long long announced = AnnouncedLength(server.Response(), body);
        if (announced >= 0) {
            std::ifstream in(Folder() + "/app.ini", std::ios::binary);
            const std::string written((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
            FUZZ_CHECK(static_cast<long long>(written.size()) == announced);
            FUZZ_CHECK(body.compare(0, written.size(), written) == 0);
        }
    }
    unlink((Folder() + "/app.ini").c_str());
    return 0;
}
