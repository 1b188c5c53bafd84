// Linux: the server runs inside the test program.
#include "test_http_server.h"
#include "test_server.h"
#include "test_server_ports.h"

namespace {
// Whichever accessor runs first constructs and starts the server; later calls reuse it and report
// that same start result. The port accessors pass no flag, so only TestServerReady tells a test
// that the start failed.
CTestHttpServer& Server(bool* started = nullptr) {
    static CTestHttpServer server;
    static bool ok = server.Start();
    if (started) *started = ok;
    return server;
}
}  // namespace

bool TestServerReady(std::string& why) {
    bool ok = false;
    Server(&ok);
    if (!ok) why = "the test HTTP server could not bind 127.0.0.1";
    return ok;
}

int TestServerPort() { return Server().Port(); }
int TestServerResetPort() { return Server().ResetPort(); }
int TestServerRawPort() { return Server().RawPort(); }
std::vector<RecordedRequest> TestServerRequests() { return Server().Requests(); }

bool RunningUnderWine() { return false; }
