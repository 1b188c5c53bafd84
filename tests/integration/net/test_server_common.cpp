/*
 * Builds addresses from the ports that each build supplies, and filters that build's request log
 * by exact target, query included.
 */
#include "test_server.h"

#include "test_server_ports.h"

namespace {
// Widens char by char, which is right for ASCII only.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }
} // namespace

std::wstring TestUrl(const std::string& path) {
    return L"http://127.0.0.1:" + std::to_wstring(TestServerPort()) + Wide(path);
}

std::wstring TestResetUrl(const std::string& path) {
    return L"http://127.0.0.1:" + std::to_wstring(TestServerResetPort()) + Wide(path);
}

std::wstring TestRawUrl(const std::string& path) {
    return L"http://127.0.0.1:" + std::to_wstring(TestServerRawPort()) + Wide(path);
}

std::vector<RecordedRequest> TestRequestsTo(const std::string& target) {
    std::vector<RecordedRequest> out;
    // The log arrives as a temporary copy, so its records can be moved out.
    for (RecordedRequest& r : TestServerRequests())
        if (r.target == target) out.push_back(std::move(r));
    return out;
}
