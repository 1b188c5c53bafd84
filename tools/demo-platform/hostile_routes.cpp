/*
 * Builds a table of update answers, each a sound default with a few settings changed, and
 * registers four routes for each entry. The version file's text is made once at registration and
 * shared by the handler that serves it and the one that signs it. Installers are read and
 * signatures made anew on each request. Oversized answers are streamed from a small block of zeros
 * instead of being built in memory.
 */
#include "hostile_routes.h"

#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "update_signing.h"

namespace {

// Selects what app.ini.sig answers. OtherContent uses the right key over different text, None
// leads to a 404, and Huge streams zeros in place of a signature.
enum class Signer { Trusted, Stranger, None, OtherContent, Huge };
// Selects which lines VersionFileOf removes or appends after formatting. The signature is made
// over the edited text, so these cases still carry a matching one.
enum class Keys { All, NoSerial, NoExpires, RepeatedVersion, SecondSection };
// Selects the sha256 value written into the version file; the installer that is served stays the
// same. None leaves the field as VersionFileText initialises it.
enum class Digest { Right, Zeros, OtherInstaller, None };

// The defaults describe an answer with nothing spoilt. Text members are bare pointers that the
// route handlers keep for later, so they must point to string literals or other storage that
// outlives the server.
struct HostileCase {
    const char* name;
    const char* version = "3.0.0.1";
    const char* serial = "100";
    int expiresInDays = 30;
    // When set, expiresInDays is ignored.
    const char* expiresAt = nullptr;  // a fixed expiry instead
    Signer signer = Signer::Trusted;
    Keys keys = Keys::All;
    Digest digest = Digest::Right;
    long long sizeDelta = 0;  // the size written is the installer's plus this
    bool hugeVersionFile = false;
    bool hugeInstallerSignature = false;
    const char* installer = "quarnezem.exe";  // file of the download folder served as the installer
};

HostileCase Case(const char* name) {
    HostileCase c;
    c.name = name;
    return c;
}

// Each name becomes a path segment under /hostile/ and part of a route pattern, which httplib
// reads as a regular expression, so names should be unique and free of special characters.
std::vector<HostileCase> Cases() {
    std::vector<HostileCase> cases;
    // Every entry starts from fresh defaults, so a change made for one case can't leak into the
    // next.
    auto add = [&](const char* name, auto change) {
        HostileCase c = Case(name);
        change(c);
        cases.push_back(c);
    };
    add("accepted", [](HostileCase&) {});
    add("rollback-version", [](HostileCase& c) { c.version = "2.9.9.9.9"; });
    add("old-serial", [](HostileCase& c) { c.serial = "5"; });
    // The digest belongs to a different build than the installer served beside it, although the
    // version file itself is correctly signed.
    add("mix-and-match", [](HostileCase& c) {
        c.version = "3.0.0.5";
        c.digest = Digest::OtherInstaller;
    });
    add("no-serial", [](HostileCase& c) { c.keys = Keys::NoSerial; });
    add("no-expires", [](HostileCase& c) { c.keys = Keys::NoExpires; });
    add("repeated-version", [](HostileCase& c) { c.keys = Keys::RepeatedVersion; });
    add("second-section", [](HostileCase& c) { c.keys = Keys::SecondSection; });
    add("unsigned", [](HostileCase& c) { c.signer = Signer::None; });
    add("wrong-key", [](HostileCase& c) { c.signer = Signer::Stranger; });
    add("signature-of-other-file", [](HostileCase& c) { c.signer = Signer::OtherContent; });
    add("expired", [](HostileCase& c) { c.expiresInDays = -1; });
    add("huge-version-file", [](HostileCase& c) { c.hugeVersionFile = true; });
    add("huge-signature", [](HostileCase& c) { c.signer = Signer::Huge; });
    // With a 1000-byte installer the file states 999, so the download runs one byte past it; the
    // opposite case below states 1001.
    add("installer-longer-than-size", [](HostileCase& c) { c.sizeDelta = -1; });
    add("wrong-sha256", [](HostileCase& c) { c.digest = Digest::Zeros; });
    add("huge-installer-signature", [](HostileCase& c) { c.hugeInstallerSignature = true; });
    add("no-sha256", [](HostileCase& c) { c.digest = Digest::None; });
    add("installer-shorter-than-size", [](HostileCase& c) { c.sizeDelta = 1; });
    // The tests record serial 50 for a file other than these.
    add("same-serial-other-file", [](HostileCase& c) { c.serial = "50"; });
    add("expires-in-91-days", [](HostileCase& c) { c.expiresInDays = 91; });
    add("expires-9999", [](HostileCase& c) { c.expiresAt = "9999-12-31T23:59:59Z"; });
    // This file must also be in the download folder; it is served under the usual installer name,
    // with a signature made for its own bytes.
    add("same-name-certificate", [](HostileCase& c) { c.installer = "samename.exe"; });
    return cases;
}

constexpr std::size_t kHugeBytes = std::size_t(1) << 30;

// 1 GiB of zeros, made while it is sent: nothing of it is held.
void ServeHuge(httplib::Response& res) {
    res.set_content_provider(kHugeBytes, "application/octet-stream",
                             [](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                 // Shared by all requests and never changed after it is made, so
                                 // parallel downloads can read it together.
                                 static const std::string zeros(64 * 1024, '\0');
                                 // httplib calls this again until the announced length is sent,
                                 // passing what is left as length; 1 GiB takes 16384 blocks of 64
                                 // KiB. The smaller of the two keeps the last block from
                                 // overrunning.
                                 return sink.write(zeros.data(), std::min(length, zeros.size()));
                             });
}

// Fills in the fields, formats them, then edits the finished text for the key cases. The installer
// argument is the file's content, not its path.
std::string VersionFileOf(const HostileCase& c, const std::string& installer) {
    VersionFileText keys;
    keys.currentVersion = c.version;
    keys.serial = c.keys == Keys::NoSerial ? "" : c.serial;
    keys.expires = c.expiresAt ? c.expiresAt : UtcTimestampInDays(c.expiresInDays);
    if (c.digest == Digest::Right) keys.sha256 = Sha256Hex(installer);
    if (c.digest == Digest::Zeros) keys.sha256 = std::string(64, '0');
    if (c.digest == Digest::OtherInstaller)
        keys.sha256 = Sha256Hex(installer + "\n# another build\n");
    // The size is made signed before the addition, so an empty installer with a delta of -1 gives
    // "-1" and not a huge wrapped number.
    keys.size = std::to_string(static_cast<long long>(installer.size()) + c.sizeDelta);
    std::string text = FormatVersionFile(keys);
    // Erases from the first match through its line end: "serial=100" found at 40 ends at 50, so 50
    // + 2 - 40 = 12 characters go. Without a match the text is unchanged.
    auto drop = [&text](const std::string& line) {
        const std::size_t at = text.find(line);
        if (at != std::string::npos) text.erase(at, text.find("\r\n", at) + 2 - at);
    };
    if (c.keys == Keys::NoSerial) drop("serial=");
    if (c.keys == Keys::NoExpires) drop("expires=");
    if (c.keys == Keys::RepeatedVersion) text += "currentversion=9.0.0.0\r\n";
    if (c.keys == Keys::SecondSection) text += "[version]\r\ncurrentversion=9.0.0.0\r\n";
    return text;
}

}  // namespace

// Call it once the download folder is filled: size and digest are taken now, while the installer
// is read again for each request, so replacing it later would spoil every case. Expiry days also
// count from this call. The handlers hold copies of the context, so the caller's may go away.
void AddHostileRoutes(httplib::Server& server, const HostileRouteContext& context) {
    for (const HostileCase& hostile : Cases()) {
        const std::string base = std::string("/hostile/") + hostile.name + "/";
        const std::string installerPath =
            (std::filesystem::path(context.downloadDir) / hostile.installer).string();
        // Made once, so that the file and its signature always belong together.
        auto versionFile =
            std::make_shared<std::string>(VersionFileOf(hostile, ReadWholeFile(installerPath)));
        // The table is gone when the loop ends, but the handlers run later and need their own
        // copy.
        const HostileCase c = hostile;
        server.Get(base + "app.ini",
                   [c, versionFile](const httplib::Request&, httplib::Response& res) {
                       if (c.hugeVersionFile) return ServeHuge(res);
                       res.set_content(*versionFile, "text/plain");
                   });
        server.Get(base + "app.ini.sig",
                   [c, versionFile, context](const httplib::Request&, httplib::Response& res) {
                       std::string signature;
                       switch (c.signer) {
                           case Signer::Trusted:
                               signature = SignP256Sha256(context.versionKeyPath, *versionFile);
                               break;
                           case Signer::Stranger:
                               signature = SignWithStrangerKey(*versionFile);
                               break;
                           case Signer::OtherContent:
                               // The added line is signed but not served, so the signature is well
                               // formed and yet doesn't fit the file.
                               signature = SignP256Sha256(context.versionKeyPath,
                                                          *versionFile + "serial=999\r\n");
                               break;
                           case Signer::Huge:
                               return ServeHuge(res);
                           case Signer::None:
                               break;
                       }
                       // Covers Signer::None as well as a signing call that returned nothing.
                       if (signature.empty()) {
                           res.status = 404;
                           res.set_content("no signature", "text/plain");
                           return;
                       }
                       res.set_content(signature, "application/octet-stream");
                   });
        server.Get(base + "quarnezem.exe",
                   [installerPath](const httplib::Request&, httplib::Response& res) {
                       const std::string bytes = ReadWholeFile(installerPath);
                       if (bytes.empty()) {
                           res.status = 404;
                           return;
                       }
                       res.set_content(bytes, "application/octet-stream");
                   });
        server.Get(base + "quarnezem.exe.sig",
                   [c, installerPath, context](const httplib::Request&, httplib::Response& res) {
                       if (c.hugeInstallerSignature) return ServeHuge(res);
                       // Calling an empty std::function would throw, so an unset signer is treated
                       // as no signature and ends in the 404 below.
                       const std::string signature =
                           context.signInstaller ? context.signInstaller(installerPath) : "";
                       if (signature.empty()) {
                           res.status = 404;
                           return;
                       }
                       res.set_content(signature, "application/octet-stream");
                   });
    }
}
