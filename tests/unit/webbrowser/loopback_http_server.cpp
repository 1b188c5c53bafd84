/*
 * Answers HTTP on the loopback address from a background thread and keeps the first request that
 * arrives with a complete head. The constructor lets the system choose a port and starts the
 * thread only once the socket is listening; otherwise the port stays 0. The thread stores head and
 * body under the mutex and then sets the done flag, so a test waits for HasRequest before it reads
 * either. The destructor raises the stop flag and joins the thread before it closes the listening
 * socket.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "tests/unit/webbrowser/loopback_http_server.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// The value of Content-Length in a request head; 0 when there is none.
size_t ContentLength(const std::string& head) {
    // Header names are case-insensitive, so the search runs on a lower-case copy and the caller's
    // text stays as it was.
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    // 17 is the length of the searched text: two for the line break and 15 for "content-length:".
    // strtoul skips the blank that usually follows.
    return static_cast<size_t>(std::strtoul(lower.c_str() + at + 17, nullptr, 10));
}

}  // namespace

CLoopbackHttpServer::CLoopbackHttpServer() : m_listener(INVALID_SOCKET) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    m_listener = listener;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof(address);
    // The port in address is still 0, which makes bind pick a free one; getsockname then writes
    // the chosen port back into address.
    if (listener == INVALID_SOCKET ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

CLoopbackHttpServer::~CLoopbackHttpServer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_listener != INVALID_SOCKET) closesocket(static_cast<SOCKET>(m_listener));
    WSACleanup();
}

std::string CLoopbackHttpServer::Head() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_head;
}

std::string CLoopbackHttpServer::Body() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_body;
}

void CLoopbackHttpServer::Serve() {
    // Polls with short waits so that the destructor's stop flag is seen quickly.
    while (!m_stop && !m_done) {
        fd_set readable;
        FD_ZERO(&readable);
        const SOCKET listener = static_cast<SOCKET>(m_listener);
        FD_SET(listener, &readable);
        // 50,000 microseconds, so a stop request waits at most about 50 ms while no client is
        // connected.
        timeval wait = {0, 50000};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
        SOCKET client = accept(listener, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        // Each recv gives up after 3 seconds; without that, a client that connects and stays
        // silent would block the destructor's join.
        DWORD timeout = 3000;
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
                   sizeof(timeout));
        std::string received;
        size_t headEnd = std::string::npos;
        char buffer[4096];
        for (;;) {
            if (headEnd == std::string::npos) headEnd = received.find("\r\n\r\n");
            // The + 2 keeps the line break of the last header. For "GET / HTTP/1.0" and an empty
            // line, headEnd is 14 and the request is complete at 14 + 4 + 0 = 18 bytes.
            if (headEnd != std::string::npos &&
                received.size() >= headEnd + 4 + ContentLength(received.substr(0, headEnd + 2)))
                break;
            const int n = recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            received.append(buffer, n);
        }
        static const char reply[] =
            "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 0\r\n\r\n";
        send(client, reply, sizeof(reply) - 1, 0);
        closesocket(client);
        // A connection that closed or timed out before the empty line does not count as the
        // request, so the loop goes on listening.
        if (headEnd == std::string::npos) continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_head = received.substr(0, headEnd + 2);
        m_body = received.substr(headEnd + 4);
        m_done = true;
    }
}
