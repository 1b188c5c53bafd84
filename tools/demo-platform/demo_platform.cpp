#include "demo_platform.h"
#include "request_tap.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "crash_routes.h"
#include "game_scene.h"
#include "hostile_routes.h"
#include "time_stamp_authority.h"
#include "update_signing.h"

namespace {

const char kPageStyle[] = R"CSS(<style>
body{margin:0;background:#15100c;color:#e8d9b0;font-family:"WenQuanYi Micro Hei","Microsoft YaHei",sans-serif}
.panel{margin:40px auto;width:560px;padding:28px 36px;background:linear-gradient(#2b2016,#1a130d);
border:1px solid #8a6a32;border-radius:8px;box-shadow:0 0 24px #000}
h1{margin:0 0 18px;font-size:26px;color:#f3c86a;letter-spacing:2px}
label{display:block;margin:12px 0 4px}
input,select{-webkit-appearance:none;appearance:none;width:100%;box-sizing:border-box;padding:8px;background:#0f0b08;color:#f0e2bd;border:1px solid #6b522a;border-radius:4px}
.btn{display:inline-block;margin-top:20px;padding:10px 26px;background:linear-gradient(#d9a441,#9c6b1e);color:#1b1209;
font-weight:bold;border:0;border-radius:4px;text-decoration:none;cursor:pointer}
a{color:#f3c86a}.note{margin-top:16px;font-size:13px;color:#a99068}
</style>)CSS";

std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title>" +
           kPageStyle + "</head><body>" + body + "</body></html>";
}

// The login page: signing in navigates (inside the launcher's view) to an address carrying
// the user name, the server and the start signal.
std::string LoginPage() {
    return Page("Zemrath 登录", R"HTML(<div class="panel"><h1>Zemrath 登录</h1>
<form id="f" onsubmit="return go()">
<label for="user">账号</label><input id="user" name="user" value="player1">
<label for="server">服务器</label>
<select id="server" name="server"><option value="s1">一区 · 龙吟</option><option value="s2">二区 · 凤鸣</option></select>
<button class="btn" id="start" type="submit">进入游戏</button>
</form>
<div class="note"><a id="qq" href="#" onclick="return qq()">QQ 登录</a></div>
<script>
function go(){
  var u=encodeURIComponent(document.getElementById('user').value);
  var s=encodeURIComponent(document.getElementById('server').value);
  location.href='/zem/wd/start.html?wd_username='+u+'&wd_server='+s+'&wd_entergame=1';
  return false;
}
function qq(){ window.open('/qqconn/oauth/redirect_to_login.php'); return false; }
</script></div>)HTML");
}

// The game page: the launcher opens it with the start address; the return link sends the
// player back to the login window; below it the game itself plays (game_scene.h).
std::string GamePage(const httplib::Request& req) {
    std::string user = req.has_param("wd_username") ? req.get_param_value("wd_username") : "";
    std::string server = req.has_param("wd_server") ? req.get_param_value("wd_server") : "";
    std::string safeUser, safeServer;
    for (char c : user)
        safeUser += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
    for (char c : server)
        safeServer += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
    return Page("Zemrath - " + safeServer,
                "<div class=\"panel\"><h1>Zemrath</h1><p>欢迎, <b id=\"who\">" + safeUser +
                    "</b> (" + safeServer +
                    ")</p><p>游戏世界正在加载……</p>"
                    "<a class=\"btn\" id=\"back\" "
                    "href=\"/zem/wd/back.html?wd_returnlogin=1\">返回登录</a></div>" +
                    GameSceneHtml());
}

std::string LinkPage(const std::string& title) {
    return Page(title,
                "<div class=\"panel\"><h1>" + title + "</h1><p>Zemrath demo platform.</p></div>");
}

// 1x1 transparent GIF.
const unsigned char kPixelGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04,
                                   0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                   0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

// The version file: no upgrade unless one is asked for. It names the size and SHA-256 of
// the download folder's installer when there is one (the launcher requires a digest: without
// an installer, that of an empty one, which no download matches).
std::string VersionFile(const DemoPlatformOptions& options, const std::string& serial) {
    VersionFileText keys;
    keys.currentVersion = options.offerVersion.empty() ? "3.0.0.0" : options.offerVersion;
    keys.upgradeRange = options.upgradeRange;
    keys.serial = serial;
    keys.expires = UtcTimestampInDays(options.versionExpiresInDays);
    if (!options.downloadDir.empty()) {
        const std::string installer =
            ReadWholeFile((std::filesystem::path(options.downloadDir) / "quarnezem.exe").string());
        if (!installer.empty()) {
            keys.sha256 = Sha256Hex(installer);
            keys.size = std::to_string(installer.size());
        }
    }
    if (keys.sha256.empty()) keys.sha256 = Sha256Hex("");
    return FormatVersionFile(keys);
}

// The Ed25519 signature of the whole file with the PEM key; empty when either is unusable.
std::string SignFile(const std::string& keyPath, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    const std::string message((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    FILE* keyFile = std::fopen(keyPath.c_str(), "r");
    if (!keyFile) return {};
    EVP_PKEY* key = PEM_read_PrivateKey(keyFile, nullptr, nullptr, nullptr);
    std::fclose(keyFile);
    if (!key) return {};
    std::string signature(64, '\0');
    size_t length = signature.size();
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok =
        ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok && length == 64 ? signature : std::string();
}

}  // namespace

struct DemoPlatform::Impl {
    DemoPlatformOptions options;
    httplib::Server server;
    std::unique_ptr<httplib::SSLServer> tls, untrustedTls;
    std::thread thread, tlsThread, untrustedTlsThread;
    int tlsPort = -1, untrustedTlsPort = -1;
    std::mutex logMutex;
    int port = -1;
    // With a request log, the public port is the tap's and the server listens behind it.
    std::unique_ptr<CRequestTap> tap;
    std::shared_ptr<CDemoCrashStore> crashes;
    // While set (/test/hold-reports?on=1), statistics requests are taken and not answered,
    // as a report server that hangs; released when cleared or when the platform stops.
    std::mutex holdLock;
    std::condition_variable holdChanged;
    bool holdReports = false;
    bool stopping = false;
};

DemoPlatform::DemoPlatform(DemoPlatformOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->crashes = MakeDemoCrashStore(impl_->options.crashDir);
    const DemoPlatformOptions& o = impl_->options;
    if (!o.tlsCertPath.empty())
        impl_->tls =
            std::make_unique<httplib::SSLServer>(o.tlsCertPath.c_str(), o.tlsKeyPath.c_str());
    if (!o.untrustedTlsCertPath.empty())
        impl_->untrustedTls = std::make_unique<httplib::SSLServer>(o.untrustedTlsCertPath.c_str(),
                                                                   o.untrustedTlsKeyPath.c_str());
    // One platform after another takes the same fixed port at once, though the last one's
    // connections still wait out their time on it, and no two share it while they run: the
    // library's own choice on Linux (port sharing) would allow both.
    const auto exclusiveReusable = [](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    };
    impl_->server.set_socket_options(exclusiveReusable);
    if (impl_->tls) impl_->tls->set_socket_options(exclusiveReusable);
    if (impl_->untrustedTls) impl_->untrustedTls->set_socket_options(exclusiveReusable);
    AddRoutes(impl_->server);
    if (impl_->tls) AddRoutes(*impl_->tls);
    if (impl_->untrustedTls) AddRoutes(*impl_->untrustedTls);
}

// The same answers on every listener, plain or TLS.
void DemoPlatform::AddRoutes(httplib::Server& s) {
    // The plain listener's requests are logged by the tap in front of it, as they arrive; the
    // TLS listeners' (which the tap cannot read) once answered.
    if (!impl_->options.requestLogPath.empty() && &s != &impl_->server) {
        s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            std::lock_guard<std::mutex> lock(impl_->logMutex);
            std::ofstream log(impl_->options.requestLogPath, std::ios::app);
            log << req.method << " " << (req.target.empty() ? req.path : req.target) << " "
                << res.status << "\n";
        });
    }
    auto html = [](const std::string& body) {
        return [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "text/html; charset=utf-8");
        };
    };
    std::string login = LoginPage();
    const std::string& variant = impl_->options.loginPage;
    if (variant == "print-loop") {
        login +=
            "<script>setInterval(function () { window.print(); }, 300); window.print();</script>";
    } else if (variant == "frame-marker") {
        // "localhost" is another site than the page's 127.0.0.1.
        login +=
            "<iframe id=\"third\" src=\"http://localhost:" + std::to_string(impl_->options.port) +
            "/zem/wd/frame.html\" width=\"300\" height=\"60\"></iframe>";
    }
    const int delayMs = impl_->options.loginDelayMs;
    s.Get("/zem/wd/index.html", [login, delayMs](const httplib::Request&, httplib::Response& res) {
        // A platform that has taken the connection and keeps the player waiting.
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        res.set_content(login, "text/html; charset=utf-8");
    });
    // A third party's frame: it navigates itself to a start address as soon as it loads.
    s.Get("/zem/wd/frame.html",
          html(Page("frame",
                    "<script>location.href='/zem/wd/start.html?wd_username=framed"
                    "&wd_server=f1&wd_entergame=1';</script>")));
    s.Get("/zem/wd/start.html", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(GamePage(req), "text/html; charset=utf-8");
    });
    s.Get("/zem/wd/back.html", html(LinkPage("返回登录")));
    AddGameSceneRoutes(s);
    // QQ login: the authorisation page (opened in the launcher's QQ window) ends at the
    // account host's login-completion address, which the login window's browser follows into
    // the game.
    s.Get("/qqconn/oauth/redirect_to_login.php",
          html(Page("QQ 登录", R"HTML(<div class="panel"><h1>QQ 授权</h1>
<p>授权 Zemrath 使用您的 QQ 帐号登录。</p>
<a class="btn" id="authorise" href="/login?go=qq&amp;user=qq_player">授权并登录</a></div>)HTML")));
    s.Get("/login", [](const httplib::Request& req, httplib::Response& res) {
        std::string user = req.has_param("user") ? req.get_param_value("user") : "qq_player";
        std::string safe;
        for (char c : user)
            safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
        res.set_content(
            Page("Zemrath", "<script>location.replace('/zem/wd/start.html?wd_username=" + safe +
                                "&wd_server=s1&wd_entergame=1');</script>"),
            "text/html; charset=utf-8");
    });
    s.Get("/zem/", html(LinkPage("Zemrath 官网")));
    s.Get("/action/redirect_pay.php", html(LinkPage("充值中心")));
    s.Get("/action/redirect_kf.php", html(LinkPage("客服中心")));
    s.Get("/action/redirect_bbs.php", html(LinkPage("游戏论坛")));
    // Made once, so that the file and its signature always belong together.
    // The version file names the installer's digest, so it is made again when the download
    // folder's installer changes (a test may put one there after the start); otherwise the
    // same text, so that the file and its signature always belong together.
    struct VersionFileCache {
        std::mutex lock;
        bool made = false;
        long long serial = 0;
        std::string installerDigest, text;
    };
    auto cache = std::make_shared<VersionFileCache>();
    auto versionFile = [this, cache] {
        const DemoPlatformOptions& o = impl_->options;
        const std::string digest =
            o.downloadDir.empty()
                ? std::string()
                : Sha256Hex(ReadWholeFile(
                      (std::filesystem::path(o.downloadDir) / "quarnezem.exe").string()));
        std::lock_guard<std::mutex> guard(cache->lock);
        if (!cache->made || digest != cache->installerDigest) {
            const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
            cache->serial = std::max(now, cache->serial + 1);
            cache->text = VersionFile(
                o, o.versionSerial.empty() ? std::to_string(cache->serial) : o.versionSerial);
            cache->installerDigest = digest;
            cache->made = true;
        }
        return cache->text;
    };
    s.Get("/quarne/zem/official/app.ini",
          [versionFile](const httplib::Request&, httplib::Response& res) {
              res.set_content(versionFile(), "text/plain");
          });
    s.Get("/quarne/zem/official/app.ini.sig",
          [this, versionFile](const httplib::Request&, httplib::Response& res) {
              const std::string signature =
                  impl_->options.versionKeyPath.empty()
                      ? std::string()
                      : SignP256Sha256(impl_->options.versionKeyPath, versionFile());
              if (signature.empty()) {
                  res.status = 404;
                  res.set_content("no signature", "text/plain");
                  return;
              }
              res.set_content(signature, "application/octet-stream");
          });
    if (impl_->options.hostile) {
        HostileRouteContext context;
        context.versionKeyPath = impl_->options.versionKeyPath;
        context.downloadDir = impl_->options.downloadDir;
        const std::string installerKey = impl_->options.signingKeyPath;
        context.signInstaller = [installerKey](const std::string& file) {
            return installerKey.empty() ? std::string() : SignFile(installerKey, file);
        };
        AddHostileRoutes(s, context);
    }
    // Files of the download folder are served before any handler; a signature that is not
    // there as a file is made from the file it belongs to.
    if (!impl_->options.downloadDir.empty())
        s.set_mount_point("/quarne/zem/official", impl_->options.downloadDir);
    s.Get(R"(/quarne/zem/official/([^/]+)\.sig)", [this](const httplib::Request& req,
                                                         httplib::Response& res) {
        const DemoPlatformOptions& o = impl_->options;
        const std::string name = req.matches[1];
        std::string signature;
        if (!o.signingKeyPath.empty() && !o.downloadDir.empty() &&
            name.find("..") == std::string::npos)
            signature = SignFile(o.signingKeyPath, std::filesystem::path(o.downloadDir) / name);
        if (signature.empty()) {
            res.status = 404;
            res.set_content("no signature", "text/plain");
            return;
        }
        res.set_content(signature, "application/octet-stream");
    });
    AddCrashRoutes(s, impl_->crashes);
    s.Get("/test/hold-reports", [this](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> guard(impl_->holdLock);
            impl_->holdReports = req.get_param_value("on") == "1";
        }
        impl_->holdChanged.notify_all();
        res.set_content("ok", "text/plain");
    });
    s.Get("/ps.gif", [this](const httplib::Request& req, httplib::Response& res) {
        {
            std::unique_lock<std::mutex> guard(impl_->holdLock);
            impl_->holdChanged.wait_for(guard, std::chrono::minutes(2),
                                        [this] { return !impl_->holdReports || impl_->stopping; });
        }
        if (!impl_->options.statsLogPath.empty()) {
            std::string target = req.target.empty() ? req.path : req.target;
            std::lock_guard<std::mutex> lock(impl_->logMutex);
            std::ofstream log(impl_->options.statsLogPath, std::ios::app);
            log << req.method << " " << target << " " << req.version << "\n";
        }
        // set_content adds the Content-Length the launcher's HTTP client relies on.
        res.set_content(std::string(reinterpret_cast<const char*>(kPixelGif), sizeof kPixelGif),
                        "image/gif");
    });
    if (!impl_->options.tsaCertPath.empty()) {
        s.Post("/tsa", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string reply =
                TimeStampReply(impl_->options.tsaCertPath, impl_->options.tsaKeyPath, req.body);
            if (reply.empty()) {
                res.status = 500;
                return;
            }
            res.set_content(reply, "application/timestamp-reply");
        });
    }
    // From https to plain http: a redirect the launcher must not follow.
    s.Get("/downgrade/app.ini", [this](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://127.0.0.1:" + std::to_string(impl_->port) +
                         "/quarne/zem/official/app.ini");
    });
}

DemoPlatform::~DemoPlatform() { Stop(); }

namespace {

// Bounded: a loop that ended at once (its socket failed) is never seen running.
void WaitUntilRunning(const httplib::Server& server) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!server.is_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

int DemoPlatform::Start() {
    Impl& d = *impl_;
    if (d.port > 0) return d.port;
    if (!d.options.requestLogPath.empty()) {
        const int backend = d.server.bind_to_any_port("127.0.0.1");
        d.tap = std::make_unique<CRequestTap>(d.options.requestLogPath, d.logMutex);
        d.port = backend > 0 ? d.tap->Start(d.options.bindAddress, d.options.port, backend) : -1;
    } else if (d.options.port == 0) {
        d.port = d.server.bind_to_any_port(d.options.bindAddress.c_str());
    } else {
        d.port = d.server.bind_to_port(d.options.bindAddress.c_str(), d.options.port)
                     ? d.options.port
                     : -1;
    }
    if (d.port <= 0) {
        d.port = -1;
        return -1;
    }
    d.thread = std::thread([&d] { d.server.listen_after_bind(); });
    // A stop that came before the server's loop had begun would be lost, and the loop would
    // then run for good.
    WaitUntilRunning(d.server);
    // The TLS listeners take free ports of their own.
    auto startTls = [&d](httplib::SSLServer* server, int& port, std::thread& thread) {
        if (!server) return true;
        if (!server->is_valid()) return false;
        port = server->bind_to_any_port(d.options.bindAddress.c_str());
        if (port <= 0) return false;
        thread = std::thread([server] { server->listen_after_bind(); });
        WaitUntilRunning(*server);
        return true;
    };
    if (!startTls(d.tls.get(), d.tlsPort, d.tlsThread) ||
        !startTls(d.untrustedTls.get(), d.untrustedTlsPort, d.untrustedTlsThread)) {
        Stop();
        d.port = -1;
        return -1;
    }
    return d.port;
}

bool DemoPlatform::Listen() {
    if (impl_->thread.joinable()) impl_->thread.join();
    return true;
}

void DemoPlatform::Stop() {
    {
        std::lock_guard<std::mutex> guard(impl_->holdLock);
        impl_->stopping = true;
    }
    impl_->holdChanged.notify_all();
    if (impl_->tap) impl_->tap->Stop();
    impl_->server.stop();
    if (impl_->tls) impl_->tls->stop();
    if (impl_->untrustedTls) impl_->untrustedTls->stop();
    for (std::thread* thread : {&impl_->thread, &impl_->tlsThread, &impl_->untrustedTlsThread})
        if (thread->joinable()) thread->join();
}

int DemoPlatform::Port() const { return impl_->port; }
int DemoPlatform::TlsPort() const { return impl_->tlsPort; }
int DemoPlatform::UntrustedTlsPort() const { return impl_->untrustedTlsPort; }
