// The crash address of the demo statistics service: POST /crashreport?name=N&part=P takes one
// part ("record" or "minidump") of a launcher's crash, GET /crashreports lists what arrived,
// one line each: "<name> <part> <bytes>", oldest first. With a folder, each part is also
// saved there as "<name>.<part>".
#pragma once

#include <memory>
#include <string>

namespace httplib {
class Server;
}

struct CDemoCrashStore;

std::shared_ptr<CDemoCrashStore> MakeDemoCrashStore(std::string folder);
void AddCrashRoutes(httplib::Server& server, std::shared_ptr<CDemoCrashStore> store);
