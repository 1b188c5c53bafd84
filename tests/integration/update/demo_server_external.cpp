// Windows under Wine: the demo platform is a native process started by with-demo-platform,
// which names its folder in ZEM_UPDATE_DEMO_PLATFORM (the port in "port", the statistics
// log in "stats.log"); Unix paths are reached through drive Z:.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/win32.h"
#include "demo_server.h"
#include "platform/text/utf8_codec.h"

#include <wincrypt.h>

namespace {

// Turns what a separately started demo platform leaves in its folder into the URLs, certificate
// bytes and log lines the tests ask for. The environment variable and the three port files are
// read once, on the first call to Info(), and stay fixed for the life of the process, while
// trusted.der and stats.log are opened anew on each call. The URL functions do not look at ok, so
// DemoServerReady has to be asked first; without a platform they would build URLs with port 0.
struct CDemoInfo {
    bool ok = false;
    int port = 0, tlsPort = 0, untrustedTlsPort = 0;
    std::string dir;
};

// A missing file and text that is no number both give 0, so the caller needs only the test port >
// 0.
int ReadPort(const std::string& path) {
    std::ifstream in(path);
    int port = 0;
    return in >> port ? port : 0;
}

const CDemoInfo& Info() {
    static CDemoInfo info = [] {
        CDemoInfo i;
        const char* dir = std::getenv("ZEM_UPDATE_DEMO_PLATFORM");
        if (!dir || !*dir) return i;
        // A value of /tmp/demo becomes Z:/tmp/demo/; the closing slash lets file names be appended
        // as they are.
        i.dir = std::string("Z:") + dir + "/";
        i.port = ReadPort(i.dir + "port");
        i.tlsPort = ReadPort(i.dir + "tls-port");
        i.untrustedTlsPort = ReadPort(i.dir + "untrusted-tls-port");
        // One missing port is enough to count the whole platform as not ready, since the https
        // tests need both TLS listeners.
        i.ok = i.port > 0 && i.tlsPort > 0 && i.untrustedTlsPort > 0;
        return i;
    }();
    return info;
}

}  // namespace

bool DemoServerReady(std::string& why) {
    if (!Info().ok)
        why =
            "ZEM_UPDATE_DEMO_PLATFORM names no running demo platform (run through "
            "with-demo-platform)";
    return Info().ok;
}

std::wstring DemoUrl(const std::string& path) {
    return L"http://127.0.0.1:" + std::to_wstring(Info().port) + Utf8ToWide(path);
}

std::wstring DemoHttpsUrl(const std::string& path) {
    return L"https://127.0.0.1:" + std::to_wstring(Info().tlsPort) + Utf8ToWide(path);
}

std::wstring DemoUntrustedHttpsUrl(const std::string& path) {
    return L"https://127.0.0.1:" + std::to_wstring(Info().untrustedTlsPort) + Utf8ToWide(path);
}

// Adding and removing both start from the same DER bytes, so an absent or empty trusted.der gives
// false either way. Removing also gives false when the store does not hold the certificate.
bool TrustDemoHttps(bool trust) {
    std::ifstream in(Info().dir + "trusted.der", std::ios::binary);
    const std::string der((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (der.empty()) return false;
    const auto* bytes = reinterpret_cast<const BYTE*>(der.data());
    if (trust)
        return CertAddEncodedCertificateToSystemStoreW(L"Root", bytes,
                                                       static_cast<DWORD>(der.size())) != 0;
    HCERTSTORE store =
        CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
    if (store == nullptr) return false;
    PCCERT_CONTEXT certificate =
        CertCreateCertificateContext(X509_ASN_ENCODING, bytes, static_cast<DWORD>(der.size()));
    bool removed = false;
    if (certificate != nullptr) {
        // Deletion needs the store's own context, not the one just made from the bytes, which
        // serves only as the pattern to search for and is freed separately.
        PCCERT_CONTEXT found = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0,
                                                          CERT_FIND_EXISTING, certificate, nullptr);
        // Deleting frees the found context.
        removed = found != nullptr && CertDeleteCertificateFromStore(found);
        CertFreeCertificateContext(certificate);
    }
    CertCloseStore(store, 0);
    return removed;
}

std::wstring DemoHost() { return L"127.0.0.1:" + std::to_wstring(Info().port); }

std::vector<std::string> DemoStatsRequests() {
    std::ifstream in(Info().dir + "stats.log", std::ios::binary);
    std::vector<std::string> lines;
    // Without a log file the loop ends at once and the list is empty.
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
