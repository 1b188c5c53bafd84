// Windows under Wine: the demo platform is a native process started by with-demo-platform,
// which names its folder in ZEM_UPDATE_DEMO_PLATFORM (the port in "port", the statistics
// log in "stats.log"); Unix paths are reached through drive Z:.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "demo_server.h"

namespace {

struct CDemoInfo {
    bool ok = false;
    int port = 0;
    std::string dir;
};

const CDemoInfo& Info() {
    static CDemoInfo info = [] {
        CDemoInfo i;
        const char* dir = std::getenv("ZEM_UPDATE_DEMO_PLATFORM");
        if (!dir || !*dir) return i;
        i.dir = std::string("Z:") + dir + "/";
        std::ifstream in(i.dir + "port");
        i.ok = static_cast<bool>(in >> i.port);
        return i;
    }();
    return info;
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

bool DemoServerReady(std::string& why) {
    if (!Info().ok) why = "ZEM_UPDATE_DEMO_PLATFORM names no running demo platform (run through with-demo-platform)";
    return Info().ok;
}

std::wstring DemoUrl(const std::string& path) {
    return L"http://127.0.0.1:" + std::to_wstring(Info().port) + Wide(path);
}

std::wstring DemoHost() { return L"127.0.0.1:" + std::to_wstring(Info().port); }

std::vector<std::string> DemoStatsRequests() {
    std::ifstream in(Info().dir + "stats.log", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<RefusedInstaller> RefusedInstallers() {
    return {
        {"not signed", DemoUrl("/quarne/zem/official/unsigned.exe")},
        {"signed by another publisher", DemoUrl("/quarne/zem/official/other.exe")},
        {"changed after signing", DemoUrl("/quarne/zem/official/tampered.exe")},
    };
}
