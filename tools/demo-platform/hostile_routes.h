// Hostile update answers for the launcher's tests: under /hostile/<case>/ the platform
// serves a version file ("app.ini"), its signature ("app.ini.sig"), an installer
// ("quarnezem.exe") and the installer's signature ("quarnezem.exe.sig"), each spoilt the way
// the case names (see the table in hostile_routes.cpp). Version files offer 3.0.0.1 with
// serial 100 and an expiry 30 days ahead unless the case says otherwise.
#pragma once

#include <functional>
#include <string>

namespace httplib {
class Server;
}

struct HostileRouteContext {
    std::string versionKeyPath;  // the P-256 key the launcher trusts
    std::string downloadDir;     // where the installers are
    // The installer's detached signature as the launcher expects it (empty: none).
    std::function<std::string(const std::string& file)> signInstaller;
};

void AddHostileRoutes(httplib::Server& server, const HostileRouteContext& context);
