// Windows under Wine: the server is a native process started by with-test-server, which
// names its info file in ZEM_NET_TEST_SERVER; Unix paths are reached through drive Z:.
#include "test_server.h"
#include "test_server_ports.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/win32.h"

namespace {

struct ServerInfo {
    bool ok = false;
    int port = 0;
    int resetPort = 0;
    int rawPort = 0;
    std::string logPath;
};

// The info file is read once, on the first call, and the result, failure included, holds for the
// rest of the process.
const ServerInfo& Info() {
    static ServerInfo info = [] {
        ServerInfo i;
        const char* file = std::getenv("ZEM_NET_TEST_SERVER");
        if (!file || !*file) return i;
        std::string path = std::string("Z:") + file;
        std::ifstream in(path);
        // All three ports must parse before ok is set; otherwise logPath stays empty too.
        if (in >> i.port >> i.resetPort >> i.rawPort) {
            i.ok = true;
            // The log is looked for beside the info file: "Z:/tmp/run/info" gives
            // "Z:/tmp/run/requests.log".
            i.logPath = path.substr(0, path.find_last_of('/') + 1) + "requests.log";
        }
        return i;
    }();
    return info;
}

}  // namespace

bool TestServerReady(std::string& why) {
    if (!Info().ok)
        why = "ZEM_NET_TEST_SERVER names no running test server (run through with-test-server)";
    return Info().ok;
}

int TestServerPort() { return Info().port; }
int TestServerResetPort() { return Info().resetPort; }
int TestServerRawPort() { return Info().rawPort; }

std::vector<RecordedRequest> TestServerRequests() {
    // Opened afresh on each call, so a test that polls sees requests logged since its last look.
    std::ifstream in(Info().logPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ParseRecords(text.str());
}

bool RunningUnderWine() {
    // Wine's ntdll exports wine_get_version and the one in Windows does not, so finding it tells
    // the two apart.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
