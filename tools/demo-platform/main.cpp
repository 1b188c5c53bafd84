// demo-platform [--port N] [--stats-log FILE]
// Serves the demo platform on 127.0.0.1. With port 0 (the default) a free port is chosen;
// the port in use is printed on the first line of standard output either way.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo_platform.h"

namespace {
DemoPlatform* g_platform = nullptr;
void OnSignal(int) {
    if (g_platform) g_platform->Stop();
}
}  // namespace

int main(int argc, char** argv) {
    DemoPlatformOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            options.port = std::atoi(argv[++i]);
        } else if (arg == "--stats-log" && i + 1 < argc) {
            options.statsLogPath = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--port N] [--stats-log FILE]\n", argv[0]);
            return 2;
        }
    }
    DemoPlatform platform(options);
    g_platform = &platform;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    int port = platform.Start();
    if (port < 0) {
        std::fprintf(stderr, "demo-platform: cannot listen on %s:%d\n", options.bindAddress.c_str(), options.port);
        return 1;
    }
    std::printf("%d\n", port);
    std::fflush(stdout);
    platform.Listen();
    return 0;
}
