#include "request_tap.h"

#include <atomic>
#include <fstream>
#include <list>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Tested before each read, so the buffered data can pass this limit by up to 4095 bytes.
constexpr std::size_t kMaxHead = 64 * 1024;

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a peer that has gone into
// a false result here instead of a SIGPIPE that would end the process.
bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool StartsWithNoCase(const std::string& line, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= line.size() || std::tolower(static_cast<unsigned char>(line[i])) != prefix[i])
            return false;
    return true;
}

// "METHOD target" of a request line: the target is everything between the first blank and
// the protocol at the end, blanks included.
std::string MethodAndTarget(const std::string& line) {
    std::size_t first = line.find(' ');
    std::size_t last = line.rfind(' ');
    if (first == std::string::npos) return line;
    // "GET /a b HTTP/1.1" has its last blank at 8 and is cut to "GET /a b". A line without a
    // protocol at the end is kept whole.
    if (last > first && line.compare(last + 1, 5, "HTTP/") == 0) return line.substr(0, last);
    return line;
}

}  // namespace

struct CRequestTap::Impl {
    Impl(std::string path, std::mutex& lock) : logPath(std::move(path)), logLock(lock) {}

    std::string logPath;
    // Held by reference: the caller's mutex must outlive the tap and its threads.
    std::mutex& logLock;
    int fd = -1;
    int backendPort = 0;
    std::atomic<bool> stopping{false};
    std::thread acceptor;
    std::mutex connectionsLock;
    std::list<std::thread> connections;

    void Log(const std::string& requestLine, const std::string& status) {
        std::lock_guard<std::mutex> guard(logLock);
        std::ofstream log(logPath, std::ios::app | std::ios::binary);
        log << MethodAndTarget(requestLine) << " " << status << "\n";
    }
    int ConnectBackend() {
        int b = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(backendPort));
        if (b >= 0 && connect(b, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) return b;
        if (b >= 0) close(b);
        return -1;
    }
    // Reads until the end of the request head; false when the client leaves first.
    bool ReadHead(int c, std::string& data) {
        char buf[4096];
        while (data.find("\r\n\r\n") == std::string::npos && data.size() < kMaxHead) {
            pollfd p = {c, POLLIN, 0};
            int r = poll(&p, 1, 100);
            if (stopping) return false;
            if (r <= 0) continue;
            ssize_t n = recv(c, buf, sizeof(buf), 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<std::size_t>(n));
        }
        return data.find("\r\n") != std::string::npos;
    }
    // The head with the client's Connection header replaced by "Connection: close".
    static std::string OneShotHead(const std::string& data, std::size_t headEnd) {
        std::string out;
        std::size_t pos = 0;
        bool first = true;
        while (pos < headEnd) {
            std::size_t eol = data.find("\r\n", pos);
            std::string line = data.substr(pos, eol - pos);
            pos = eol + 2;
            if (!first && StartsWithNoCase(line, "connection:")) continue;
            out += line + "\r\n";
            if (first) out += "Connection: close\r\n";
            first = false;
        }
        return out + "\r\n" + data.substr(headEnd + 4);
    }
    void Serve(int c) {
        std::string data;
        if (ReadHead(c, data)) {
            const std::string requestLine = data.substr(0, data.find("\r\n"));
            std::size_t headEnd = data.find("\r\n\r\n");
            int b = ConnectBackend();
            std::string status = "-";
            if (b >= 0 && headEnd != std::string::npos) {
                std::string head = OneShotHead(data, headEnd);
                if (SendAll(b, head.data(), head.size())) status = Pump(c, b);
            } else if (b >= 0) {
                // No end of head within the limit: the server judges what arrived.
                if (SendAll(b, data.data(), data.size())) status = Pump(c, b);
            }
            if (b >= 0) close(b);
            Log(requestLine, status);
        }
        close(c);
    }
    // Passes bytes both ways until the server has answered and closed; the answer's status.
    std::string Pump(int c, int b) {
        std::string response;
        bool clientOpen = true;
        char buf[16384];
        while (!stopping) {
            pollfd p[2] = {{b, POLLIN, 0}, {c, POLLIN, 0}};
            int r = poll(p, clientOpen ? 2 : 1, 100);
            if (r <= 0) continue;
            if (p[0].revents) {
                ssize_t n = recv(b, buf, sizeof(buf), 0);
                if (n <= 0) break;
                if (response.size() < 64)
                    response.append(buf, static_cast<std::size_t>(std::min<ssize_t>(n, 64)));
                if (!SendAll(c, buf, static_cast<std::size_t>(n))) break;
            }
            if (clientOpen && p[1].revents) {
                ssize_t n = recv(c, buf, sizeof(buf), 0);
                if (n <= 0) {
                    clientOpen = false;
                    shutdown(b, SHUT_WR);
                } else if (!SendAll(b, buf, static_cast<std::size_t>(n))) {
                    break;
                }
            }
        }
        // "HTTP/1.1 200 OK": the second word.
        std::size_t space = response.find(' ');
        if (response.compare(0, 5, "HTTP/") != 0 || space == std::string::npos) return "-";
        return response.substr(space + 1, 3);
    }
    void Accept() {
        while (!stopping) {
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            int c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            std::lock_guard<std::mutex> guard(connectionsLock);
            connections.emplace_back([this, c] { Serve(c); });
        }
    }
};

CRequestTap::CRequestTap(std::string logPath, std::mutex& logLock)
    : impl_(std::make_unique<Impl>(std::move(logPath), logLock)) {}

CRequestTap::~CRequestTap() { Stop(); }

int CRequestTap::Start(const std::string& address, int port, int backendPort) {
    Impl& d = *impl_;
    d.backendPort = backendPort;
    d.fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (d.fd < 0) return -1;
    int yes = 1;
    setsockopt(d.fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t len = sizeof(addr);
    if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1 ||
        bind(d.fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        listen(d.fd, 64) != 0 || getsockname(d.fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return -1;
    d.acceptor = std::thread([&d] { d.Accept(); });
    return ntohs(addr.sin_port);
}

void CRequestTap::Stop() {
    Impl& d = *impl_;
    d.stopping = true;
    // The acceptor goes first: after that nothing can add to the list, and the swap below catches
    // every connection. A second call finds nothing to join or close, so the destructor may follow
    // an explicit Stop. The stop flag is not cleared again, so a tap serves for one Start.
    if (d.acceptor.joinable()) d.acceptor.join();
    std::list<std::thread> connections;
    {
        std::lock_guard<std::mutex> guard(d.connectionsLock);
        connections.swap(d.connections);
    }
    for (std::thread& t : connections) t.join();
    if (d.fd >= 0) close(d.fd);
    d.fd = -1;
}
