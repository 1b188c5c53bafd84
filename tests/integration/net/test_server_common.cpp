/*
 * Builds the loopback addresses the tests request and filters the recorded requests by target,
 * using the port and log accessors that each build implements. A target must match whole, query
 * included, so "/stall" does not find "/stall?stopall".
 */
#include "test_server.h"

#include "platform/text/utf8_codec.h"
#include "test_server_ports.h"

namespace {}  // namespace

std::wstring TestUrl(const std::string& path) {
    return L"http://127.0.0.1:" + std::to_wstring(TestServerPort()) + Utf8ToWide(path);
}

std::wstring TestResetUrl(const std::string& path) {
    return L"http://127.0.0.1:" + std::to_wstring(TestServerResetPort()) + Utf8ToWide(path);
}

std::wstring TestRawUrl(const std::string& path) {
    return L"http://127.0.0.1:" + std::to_wstring(TestServerRawPort()) + Utf8ToWide(path);
}

std::vector<RecordedRequest> TestRequestsTo(const std::string& target) {
    std::vector<RecordedRequest> out;
    for (RecordedRequest& r : TestServerRequests())
        if (r.target == target) out.push_back(std::move(r));
    return out;
}
