// The narrow platform seam under PerformRequest: one HTTP/1.1 exchange, step by step, in the
// order the request logic drives it. One implementation per platform.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/stop_flag.h"

enum class UrlScheme { Http, Https, Other };

struct CrackedUrl {
    UrlScheme scheme = UrlScheme::Other;
    std::wstring host;
    unsigned port = 0;
    std::wstring user;
    std::wstring password;
    std::wstring path;  // with the query
};

// Splits an absolute address. False when it cannot be split: malformed, or a part longer
// than its limit (host 1023, user 255, password 255, path with query 1023 characters).
bool CrackUrl(const std::wstring& url, CrackedUrl& parts);

class CHttpTransport {
public:
    // Registers an abort action on the stop flag for as long as the transport lives, so
    // that setting the flag ends a transfer that is waiting on the network. A cancel flag
    // (the owner's, for one task) is watched the same way while the transport waits: once
    // it is set, the pending call fails at once.
    explicit CHttpTransport(CStopFlag& stop, const std::atomic<bool>* cancel = nullptr);
    ~CHttpTransport();  // closes the request, the connection and the session, in that order
    CHttpTransport(const CHttpTransport&) = delete;
    CHttpTransport& operator=(const CHttpTransport&) = delete;

    bool Open(const std::wstring& agent);
    bool Connect(const CrackedUrl& url);
    // Redirects are never followed here: PerformRequest follows them itself.
    bool OpenRequest(const std::wstring& verb, const CrackedUrl& url);
    // One header line, ending with CR LF.
    bool AddHeader(const std::wstring& header);
    bool Send(const unsigned char* body, std::uint32_t length);
    bool QueryStatus(std::uint32_t& status);
    // Every value of the named header of the response, as received, in order (none when
    // the header is absent). False when the headers cannot be read.
    bool QueryHeader(const std::string& name, std::vector<std::string>& values);
    // Fills up to size bytes, fewer only at the end of the body. False on a failed read.
    bool Read(unsigned char* buffer, std::uint32_t size, std::uint32_t& bytesRead);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
