// Linux: demo platforms inside the test program, over a download folder made here. One
// signs with the build tree's demo key (the key the launcher is built to trust), one signs
// with a key of its own, one does not sign at all.
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "demo_platform.h"
#include "demo_server.h"
#include "net/https_test_trust.h"
#include "platform/text/utf8_codec.h"

namespace {

namespace fs = std::filesystem;

// Fills a temporary download folder with one sound installer and several spoilt copies, then runs
// three demo platforms over it that differ mainly in how they sign. All of it hangs on the single
// object behind Servers(), built on first use and torn down when the program exits. Its
// constructor must go in order: write the files, start the platforms, then fetch a real signature
// over http to derive the last two .sig files. The URL functions dereference the platforms, which
// stay null after an early failure, so DemoServerReady must have returned true first.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh Ed25519 key that the launcher knows nothing of.
bool WriteStrangerKey(const fs::path& path) {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!key) return false;
    FILE* out = std::fopen(path.c_str(), "w");
    // With no cipher and no passphrase the key is written as plain PEM, which can be loaded
    // without a prompt.
    const bool ok =
        out && PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (out) std::fclose(out);
    EVP_PKEY_free(key);
    return ok;
}

// ok is set only at the very end of the constructor, so each early return leaves it false with the
// reason in why.
struct CDemoServers {
    fs::path dir;
    std::unique_ptr<DemoPlatform> trusted, stranger, unsigned_;
    bool ok = false;
    std::string why;

    CDemoServers() {
        // The process id keeps test programs that run side by side out of each other's folders.
        dir = fs::temp_directory_path() / ("zem-update-demo-" + std::to_string(::getpid()));
        fs::create_directories(dir / "download");
        const fs::path download = dir / "download";
        const std::string installer = ReadAll(fs::path(ZEM_DEMO_DOWNLOAD_DIR) / "quarnezem.exe");
        if (installer.empty()) {
            why = "the build tree's demo installer is missing";
            return;
        }
        // No .sig is written beside this one: the platforms share the folder, and the key each was
        // given, or the lack of one, decides what signature a client gets for the same file.
        WriteAll(download / "quarnezem.exe", installer);
        // A signature that is 64 bytes of nothing.
        WriteAll(download / "badsig.exe", installer);
        WriteAll(download / "badsig.exe.sig", std::string(64, 'x'));
        // Changed after signing: the signature of the original comes with it (below).
        WriteAll(download / "tampered.exe", installer + "# changed\n");
        // A signature of the wrong length.
        WriteAll(download / "short.exe", installer);
        if (!WriteStrangerKey(dir / "stranger.pem")) {
            why = "cannot make a key";
            return;
        }

        // One options object is changed step by step between the three constructions. The trusted
        // platform gets the hostile answers, both TLS certificates and the statistics log; the
        // stranger loses these and gets its own key; the last has no signing key at all. The
        // version key stays the same for all three.
        DemoPlatformOptions options;
        options.offerVersion = "3.0.0.1";
        options.downloadDir = download.string();
        options.statsLogPath = (dir / "stats.log").string();
        options.signingKeyPath = ZEM_DEMO_SIGNING_KEY;
        options.versionKeyPath = ZEM_DEMO_VERSION_KEY;
        options.hostile = true;
        const fs::path tls = ZEM_TEST_TLS_DIR;
        options.tlsCertPath = (tls / "trusted.pem").string();
        options.tlsKeyPath = (tls / "trusted.key").string();
        options.untrustedTlsCertPath = (tls / "untrusted.pem").string();
        options.untrustedTlsKeyPath = (tls / "untrusted.key").string();
        trusted = std::make_unique<DemoPlatform>(options);
        options.hostile = false;
        options.tlsCertPath.clear();
        options.untrustedTlsCertPath.clear();
        options.statsLogPath.clear();
        options.signingKeyPath = (dir / "stranger.pem").string();
        stranger = std::make_unique<DemoPlatform>(options);
        options.signingKeyPath.clear();
        unsigned_ = std::make_unique<DemoPlatform>(options);
        // All three must be listening before a port is asked for below or in the URL functions; a
        // negative result from any of them ends the setup.
        if (trusted->Start() < 0 || stranger->Start() < 0 || unsigned_->Start() < 0) {
            why = "a demo platform could not bind 127.0.0.1";
            return;
        }
        // Asking the running platform yields a genuine signature of the unchanged installer, and
        // shows at the same time that signing works. An Ed25519 signature is 64 bytes long, so any
        // other length counts as failure.
        httplib::Client client("127.0.0.1", trusted->Port());
        auto signature = client.Get("/quarne/zem/official/quarnezem.exe.sig");
        if (!signature || signature->status != 200 || signature->body.size() != 64) {
            why = "the trusted demo platform signs nothing";
            return;
        }
        WriteAll(download / "tampered.exe.sig", signature->body);
        // The first 63 of the 64 bytes: correct as far as they go, so only the length is wrong.
        WriteAll(download / "short.exe.sig", signature->body.substr(0, 63));
        ok = true;
    }
    // The platforms go first because they serve from this folder and log into it. The error code
    // keeps a failed removal from throwing out of the destructor.
    ~CDemoServers() {
        trusted.reset();
        stranger.reset();
        unsigned_.reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

CDemoServers& Servers() {
    static CDemoServers servers;
    return servers;
}

std::wstring UrlOn(const DemoPlatform& platform, const std::string& path) {
    return L"http://127.0.0.1:" + std::to_wstring(platform.Port()) + Utf8ToWide(path);
}

}  // namespace

// On success why is overwritten with the empty reason, so nothing of the caller's earlier text
// remains.
bool DemoServerReady(std::string& why) {
    why = Servers().why;
    return Servers().ok;
}

std::wstring DemoUrl(const std::string& path) { return UrlOn(*Servers().trusted, path); }

std::wstring DemoHttpsUrl(const std::string& path) {
    return L"https://127.0.0.1:" + std::to_wstring(Servers().trusted->TlsPort()) + Utf8ToWide(path);
}

std::wstring DemoUntrustedHttpsUrl(const std::string& path) {
    return L"https://127.0.0.1:" + std::to_wstring(Servers().trusted->UntrustedTlsPort()) +
           Utf8ToWide(path);
}

// Only a path is handed on, so no platform has to be running, and nothing here reports a failure.
bool TrustDemoHttps(bool trust) {
    SetHttpsTestCaFile(trust ? (fs::path(ZEM_TEST_TLS_DIR) / "trusted.pem").string()
                             : std::string());
    return true;
}

std::wstring DemoHost() { return L"127.0.0.1:" + std::to_wstring(Servers().trusted->Port()); }

// Reads the log afresh on each call, so requests logged since the last call are included. Only the
// trusted platform was given this log.
std::vector<std::string> DemoStatsRequests() {
    std::vector<std::string> lines;
    std::istringstream text(ReadAll(Servers().dir / "stats.log"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// The first two take the same path from different platforms, so the file is sound and only its
// signing differs. The other three come from the trusted platform, each with the .sig file stored
// beside it by the constructor.
std::vector<RefusedInstaller> RefusedInstallers() {
    const std::string installer = "/quarne/zem/official/quarnezem.exe";
    return {
        {"no signature beside it", UrlOn(*Servers().unsigned_, installer)},
        {"signed with another key", UrlOn(*Servers().stranger, installer)},
        {"signature of 64 wrong bytes", DemoUrl("/quarne/zem/official/badsig.exe")},
        {"changed after signing", DemoUrl("/quarne/zem/official/tampered.exe")},
        {"signature one byte short", DemoUrl("/quarne/zem/official/short.exe")},
    };
}
