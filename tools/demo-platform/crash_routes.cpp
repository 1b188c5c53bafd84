/*
 * Takes the parts of a crash over HTTP and lists what has arrived. Both handlers capture the
 * store's shared pointer by value, so the store lives as long as a server holding these routes,
 * and several servers can share one list. httplib runs handlers on several threads, hence the
 * store's mutex.
 */
#include "crash_routes.h"

#include <httplib.h>

#include <cctype>
#include <fstream>
#include <mutex>
#include <vector>

struct CDemoCrashStore {
    std::mutex mutex;
    std::string folder;
    std::vector<std::string> lines;
};

namespace {

// Names and parts become file names: letters, digits, '-' and '_' only.
bool IsPlainName(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

}  // namespace

std::shared_ptr<CDemoCrashStore> MakeDemoCrashStore(std::string folder) {
    auto store = std::make_shared<CDemoCrashStore>();
    store->folder = std::move(folder);
    return store;
}

void AddCrashRoutes(httplib::Server& server, std::shared_ptr<CDemoCrashStore> store) {
    // A minidump is larger than the library's default bound on a request body.
    server.set_payload_max_length(64u << 20);
    server.Post("/crashreport", [store](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.get_param_value("name"), part = req.get_param_value("part");
        // Checked before the name reaches a path: with no dot or slash allowed, it cannot lead out
        // of the folder.
        if (!IsPlainName(name) || (part != "record" && part != "minidump")) {
            res.status = 400;
            res.set_content("bad name or part", "text/plain");
            return;
        }
        // Held through the file write too, so two posts of the same part cannot mix their bytes.
        std::lock_guard<std::mutex> lock(store->mutex);
        store->lines.push_back(name + " " + part + " " + std::to_string(req.body.size()));
        // A repeated name and part overwrites the file but adds another line to the list.
        if (!store->folder.empty())
            std::ofstream(store->folder + "/" + name + "." + part, std::ios::binary) << req.body;
        res.set_content("ok", "text/plain");
    });
    server.Get("/crashreports", [store](const httplib::Request&, httplib::Response& res) {
        std::string list;
        std::lock_guard<std::mutex> lock(store->mutex);
        for (const std::string& line : store->lines) list += line + "\n";
        res.set_content(list, "text/plain");
    });
}
