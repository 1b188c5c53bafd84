// The demo platform's request log, taken from the wire: a listener in front of the HTTP
// server that writes each request line as it arrived, before any parsing, with the status
// the server answered, and passes the bytes through both ways. Requests the HTTP library
// rejects (a raw blank in the target, say) are logged too, so tests see what a client sent.
// One request per connection: the tap asks the server to close after answering.
#pragma once

#include <memory>
#include <mutex>
#include <string>

class CRequestTap {
public:
    // Lines go to logPath as "METHOD target status" (status "-" when none came back);
    // logLock guards the file together with the platform's other writers.
    CRequestTap(std::string logPath, std::mutex& logLock);
    ~CRequestTap();
    CRequestTap(const CRequestTap&) = delete;
    CRequestTap& operator=(const CRequestTap&) = delete;

    // Listens on address:port (port 0: any free one) and forwards to 127.0.0.1:backendPort.
    // The port listened on, or -1.
    int Start(const std::string& address, int port, int backendPort);
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
