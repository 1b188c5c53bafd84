// A stand-in HTTP proxy on 127.0.0.1 that logs the request line of every request sent
// through it and answers each itself with 200 and a short body (it forwards nothing).
#pragma once

#include <memory>
#include <string>
#include <vector>

class CLoggingProxy {
public:
    CLoggingProxy();
    ~CLoggingProxy();
    CLoggingProxy(const CLoggingProxy&) = delete;
    CLoggingProxy& operator=(const CLoggingProxy&) = delete;

    // Binds a free port; -1 on failure.
    int Start();
    int Port() const;
    // The request lines seen so far ("GET http://host:port/path HTTP/1.1").
    std::vector<std::string> Lines() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
