// demo-platform [--port N] [--stats-log FILE] [--crash-dir DIR] [--offer-upgrade VERSION]
// [--upgrade-range R]
//               [--download-dir DIR] [--signing-key PEM] [--version-key PEM] [--serial N]
//               [--expires-in-days N] [--hostile] [--tls CERT KEY] [--untrusted-tls CERT KEY]
//               [--tsa CERT KEY]
// Serves the demo platform on 127.0.0.1. With port 0 (the default) a free port is chosen;
// the port in use is printed on the first line of standard output either way, followed by
// the https ports of --tls and --untrusted-tls, one a line, when they are given.
// The version file offers no upgrade unless --offer-upgrade names a version (3.0.0.1 is one
// above the client); it is signed with the build tree's demo version key and expires 30
// days after the start. The installer and its signature come from the build tree's demo
// download folder and demo key unless other ones are named. --hostile adds the spoilt
// update answers of the launcher's tests.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo_platform.h"

int main(int argc, char** argv) {
    DemoPlatformOptions options;
#ifdef ZEM_DEMO_DOWNLOAD_DIR
    options.downloadDir = ZEM_DEMO_DOWNLOAD_DIR;
#endif
#ifdef ZEM_DEMO_SIGNING_KEY
    options.signingKeyPath = ZEM_DEMO_SIGNING_KEY;
#endif
#ifdef ZEM_DEMO_VERSION_KEY
    options.versionKeyPath = ZEM_DEMO_VERSION_KEY;
#endif
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            options.port = std::atoi(argv[++i]);
        } else if (arg == "--stats-log" && i + 1 < argc) {
            options.statsLogPath = argv[++i];
        } else if (arg == "--crash-dir" && i + 1 < argc) {
            options.crashDir = argv[++i];
        } else if (arg == "--request-log" && i + 1 < argc) {
            options.requestLogPath = argv[++i];
        } else if (arg == "--offer-upgrade" && i + 1 < argc) {
            options.offerVersion = argv[++i];
        } else if (arg == "--upgrade-range" && i + 1 < argc) {
            options.upgradeRange = argv[++i];
        } else if (arg == "--download-dir" && i + 1 < argc) {
            options.downloadDir = argv[++i];
        } else if (arg == "--signing-key" && i + 1 < argc) {
            options.signingKeyPath = argv[++i];
        } else if (arg == "--version-key" && i + 1 < argc) {
            options.versionKeyPath = argv[++i];
        } else if (arg == "--serial" && i + 1 < argc) {
            options.versionSerial = argv[++i];
        } else if (arg == "--expires-in-days" && i + 1 < argc) {
            options.versionExpiresInDays = std::atoi(argv[++i]);
        } else if (arg == "--hostile") {
            options.hostile = true;
        } else if (arg == "--login-page" && i + 1 < argc) {
            options.loginPage = argv[++i];
        } else if (arg == "--login-delay-ms" && i + 1 < argc) {
            options.loginDelayMs = std::atoi(argv[++i]);
        } else if (arg == "--tls" && i + 2 < argc) {
            options.tlsCertPath = argv[++i];
            options.tlsKeyPath = argv[++i];
        } else if (arg == "--tsa" && i + 2 < argc) {
            options.tsaCertPath = argv[++i];
            options.tsaKeyPath = argv[++i];
        } else if (arg == "--untrusted-tls" && i + 2 < argc) {
            options.untrustedTlsCertPath = argv[++i];
            options.untrustedTlsKeyPath = argv[++i];
        } else {
            std::fprintf(
                stderr,
                "usage: %s [--port N] [--stats-log FILE] [--crash-dir DIR] [--request-log FILE] "
                "[--offer-upgrade VERSION] [--upgrade-range R]"
                " [--download-dir DIR] [--signing-key PEM] [--version-key PEM] [--serial N]"
                " [--expires-in-days N] [--hostile] [--login-page print-loop|frame-marker] "
                "[--login-delay-ms N]"
                " [--tls CERT KEY] [--untrusted-tls CERT KEY] [--tsa CERT KEY]\n",
                argv[0]);
            return 2;
        }
    }
    // The stop signals are taken by the main thread below, never by a handler that would
    // have to stop and join the server from inside a signal.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // before any thread starts
    DemoPlatform platform(options);
    int port = platform.Start();
    if (port < 0) {
        std::fprintf(stderr, "demo-platform: cannot listen on %s:%d\n", options.bindAddress.c_str(),
                     options.port);
        return 1;
    }
    // Then the https ports, when there are any, one a line.
    std::printf("%d\n", port);
    if (platform.TlsPort() > 0) std::printf("%d\n", platform.TlsPort());
    if (platform.UntrustedTlsPort() > 0) std::printf("%d\n", platform.UntrustedTlsPort());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    platform.Stop();
    return 0;
}
