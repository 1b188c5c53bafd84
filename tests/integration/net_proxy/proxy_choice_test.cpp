// The launcher's own requests take the road the desktop's proxy resolver gives (the one the
// page's network stack asks): environment variables in lower and upper case, a no-proxy
// list, GNOME's manual and "none" settings (read from a key file), and nothing at all. Each
// case runs two requests in a child program with exactly that set-up and counts where they
// arrived: at the logging proxy or at the server itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logging_proxy.h"
#include "test_http_server.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

enum class Desktop { Plain, GnomeManual, GnomeNone };

struct Case {
    const char* name;
    Desktop desktop;
    std::vector<std::string> variables;  // "{proxy}" stands for the proxy's address
    bool throughProxy;
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// GNOME's proxy settings as the key-file settings backend reads them; nothing is exempt, so
// the test server on 127.0.0.1 is reached through the proxy when the mode says so.
void WriteGnomeSettings(const fs::path& config, const std::string& mode, int proxyPort) {
    fs::create_directories(config / "glib-2.0" / "settings");
    std::ofstream out(config / "glib-2.0" / "settings" / "keyfile");
    out << "[system/proxy]\nmode='" << mode << "'\nignore-hosts=@as []\n\n"
        << "[system/proxy/http]\nhost='127.0.0.1'\nport=" << proxyPort << "\n";
}

// Runs the probe with only the case's environment (and what the sanitizers need); returns its
// exit status.
int RunProbe(const std::vector<std::string>& environment, const std::vector<std::string>& urls) {
    std::vector<std::string> env = environment;
    for (char** e = environ; *e != nullptr; ++e) {
        for (const char* keep :
             {"ASAN_OPTIONS=", "LSAN_OPTIONS=", "UBSAN_OPTIONS=", "TSAN_OPTIONS=", "PATH="})
            if (std::strncmp(*e, keep, std::strlen(keep)) == 0) env.emplace_back(*e);
    }
    std::vector<char*> envp, argv;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string program = ZEM_PROXY_PROBE;
    std::vector<std::string> args = urls;
    argv.push_back(program.data());
    for (std::string& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LauncherRequestProxy, EachDesktopSetUpSendsTheRequestsWhereThePageGoes) {
    CTestHttpServer server;
    ASSERT_TRUE(server.Start());
    CLoggingProxy proxy;
    ASSERT_GT(proxy.Start(), 0);
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.Port());
    const std::string serverHost = "127.0.0.1:" + std::to_string(server.Port());

    const Case cases[] = {
        {"lower", Desktop::Plain, {"http_proxy={proxy}"}, true},
        // libcurl on its own ignores the upper-case name for plain HTTP.
        {"upper", Desktop::Plain, {"HTTP_PROXY={proxy}"}, true},
        {"exempt", Desktop::Plain, {"http_proxy={proxy}", "no_proxy=127.0.0.1"}, false},
        {"none-set", Desktop::Plain, {}, false},
        {"gnome-manual", Desktop::GnomeManual, {}, true},
        // GNOME's "no proxy" wins over a variable exported in the session.
        {"gnome-none", Desktop::GnomeNone, {"http_proxy={proxy}"}, false},
    };
    const fs::path root =
        fs::temp_directory_path() / ("zem-proxy-test-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home = root / c.name;
        fs::create_directories(home);
        std::vector<std::string> env = {"HOME=" + home.string(),
                                        "XDG_CONFIG_HOME=" + (home / "config").string(),
                                        "XDG_CACHE_HOME=" + (home / "cache").string()};
        if (c.desktop != Desktop::Plain) {
            WriteGnomeSettings(home / "config",
                               c.desktop == Desktop::GnomeManual ? "manual" : "none", proxy.Port());
            env.insert(env.end(), {"XDG_CURRENT_DESKTOP=GNOME", "GSETTINGS_BACKEND=keyfile"});
        }
        for (const std::string& v : c.variables) env.push_back(Replace(v, "{proxy}", proxyUrl));
        const std::string tag = std::string("case=") + c.name;
        std::vector<std::string> urls;
        for (const char* path : {"/bytes/16?", "/status/204?"})
            urls.push_back("http://" + serverHost + path + tag);
        ASSERT_EQ(0, RunProbe(env, urls));

        int viaProxy = 0, direct = 0;
        for (const std::string& line : proxy.Lines())
            if (line.find(tag + " ") != std::string::npos) ++viaProxy;
        for (const RecordedRequest& r : server.Requests())
            if (r.target.find(tag) != std::string::npos) ++direct;
        EXPECT_EQ(viaProxy, c.throughProxy ? 2 : 0);
        EXPECT_EQ(direct, c.throughProxy ? 0 : 2);
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

}  // namespace
