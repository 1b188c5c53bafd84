// The update tests' view of the demo platform: held in process by the Linux tests, started
// around the test program by with-demo-platform for the Windows tests under Wine. Its
// version file offers 3.0.0.1 and its download folder holds the good installer
// ("quarnezem.exe") and the ones that must be refused.
#pragma once

#include <string>
#include <vector>

// False (with the reason) when no demo platform can be reached.
bool DemoServerReady(std::string& why);
// http://127.0.0.1:<port> followed by the path.
std::wstring DemoUrl(const std::string& path);
// https://127.0.0.1:<port> followed by the path, on the listener whose certificate the
// tests trust, or on the one whose certificate they never trust.
std::wstring DemoHttpsUrl(const std::string& path);
std::wstring DemoUntrustedHttpsUrl(const std::string& path);
// Makes this process trust the demo platform's https certificate through the test-only
// setting of each build (Linux: libcurl's CA file; Windows: the current user's Root store
// of the Wine prefix), or takes that trust away again. False when it could not.
bool TrustDemoHttps(bool trust);
// host:port, as the statistics host is written.
std::wstring DemoHost();
// The statistics request lines the platform has seen ("GET <target> HTTP/1.1").
std::vector<std::string> DemoStatsRequests();

struct RefusedInstaller {
    std::string why;
    std::wstring url;
};
// Installers whose download succeeds but whose signature must not be accepted.
std::vector<RefusedInstaller> RefusedInstallers();
