// A loopback HTTP server for the download benchmark that sends one prebuilt body from memory,
// so that the server is never what limits the measured client.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class CBufferServer {
public:
    explicit CBufferServer(std::size_t bytes);
    ~CBufferServer();
    bool Start();  // binds 127.0.0.1 on a free port
    int Port() const { return port_; }
    std::string Url() const;

private:
    void Serve();
    void Answer(int client);

    std::vector<char> body_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
