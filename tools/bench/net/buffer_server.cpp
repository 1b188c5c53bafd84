/*
 * Serves one fixed in-memory body over HTTP on the loopback address. Start binds and launches the
 * thread, and Url is useful only after it has succeeded, as the port is known then. The thread
 * answers one connection at a time until the destructor stops it.
 */
#include "buffer_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

CBufferServer::CBufferServer(std::size_t bytes) : body_(bytes) {
    // The shift adds one every 4096 bytes, so neighbouring blocks differ: byte 0 is 0, byte 4096
    // is 1.
    for (std::size_t i = 0; i < bytes; ++i) body_[i] = static_cast<char>(i * 131 + (i >> 12));
}

CBufferServer::~CBufferServer() {
    // The listener is closed only after the join, so the thread can't poll a descriptor number
    // already reused elsewhere.
    stopping_ = true;
    if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

bool CBufferServer::Start() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port is still zero here, so the kernel picks a free one and getsockname reads it back.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return false;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
    return true;
}

std::string CBufferServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/body";
}

void CBufferServer::Serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The 100 ms limit lets the loop look at stopping_ again when no client comes.
        if (poll(&p, 1, 100) <= 0) continue;
        int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Answer(client);
        close(client);
    }
}

// One request per connection: the request is read up to its blank line, then the header and
// the whole body go out in large writes.
void CBufferServer::Answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    std::string header =
        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
        std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n";
    if (send(client, header.data(), header.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(header.size()))
        return;
    std::size_t sent = 0;
    // send may take less than offered, so the next pass continues from the count taken.
    while (sent < body_.size()) {
        ssize_t n = send(client, body_.data() + sent,
                         std::min<std::size_t>(body_.size() - sent, 1 << 20), MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}
