// A one-request HTTP server on the loopback address, so that a test can see what the control
// really sent: request line, headers and body.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class CLoopbackHttpServer {
public:
    CLoopbackHttpServer();
    CLoopbackHttpServer(const CLoopbackHttpServer&) = delete;
    CLoopbackHttpServer& operator=(const CLoopbackHttpServer&) = delete;
    ~CLoopbackHttpServer();

    // 0 when the server could not listen.
    int Port() const { return m_port; }
    bool HasRequest() const { return m_done; }
    // The head (request line and headers, up to the empty line) and the body of the request.
    std::string Head() const;
    std::string Body() const;

private:
    void Serve();

    uintptr_t m_listener;  // a SOCKET; kept out of this header so includers need no Winsock
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    mutable std::mutex m_mutex;
    std::string m_head, m_body;
    std::thread m_thread;
};
