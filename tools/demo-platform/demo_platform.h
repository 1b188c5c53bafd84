// The demo web platform: the login page, the game page, the link pages, the version file,
// the installer download and the statistics endpoint the launcher talks to, served on the
// loopback address.
#pragma once

#include <memory>
#include <string>

struct DemoPlatformOptions {
    std::string bindAddress = "127.0.0.1";
    int port = 0;              // 0: the system picks a free port
    std::string statsLogPath;  // every statistics request line is appended here (empty: none)
    // Crash reports the launcher sends are also saved in this folder (empty: listed only).
    std::string crashDir;
    // Every request is appended here as "METHOD target status" (empty: none).
    std::string requestLogPath;
    // The version file's "currentversion". Empty: the client's own version, so that no
    // upgrade is offered.
    std::string offerVersion;
    std::string upgradeRange;  // the version file's "upgraderange"
    // Served as /quarne/zem/official/<name> (the installer is "quarnezem.exe"); empty: none.
    std::string downloadDir;
    // Ed25519 private key (PEM). When set, /quarne/zem/official/<name>.sig answers the 64-byte
    // detached signature of <name> in downloadDir; a "<name>.sig" file there wins.
    std::string signingKeyPath;
    // P-256 private key (PEM) that signs the version file: /quarne/zem/official/app.ini.sig
    // answers its detached signature (DER). Empty: the version file is served unsigned.
    std::string versionKeyPath;
    // The version file's "serial" (empty: the time the file is made, in seconds since 1970,
    // and one more each time it is made again, so that a launcher that accepted an earlier
    // platform's file takes the next one) and how many days from the platform's start it
    // expires.
    std::string versionSerial;
    int versionExpiresInDays = 30;
    // Also serve the hostile update answers under /hostile/<case>/ (tests only).
    bool hostile = false;
    // A misbehaving login page for the tests (empty: the normal one): "print-loop" calls
    // print() over and over; "frame-marker" holds a frame from another host that navigates
    // itself to a start address.
    std::string loginPage;
    // The login page is answered only after this many milliseconds (0: at once).
    int loginDelayMs = 0;
    // When set, the same answers are also served over https on a free port (TlsPort), with
    // this certificate and key (PEM); and over https with a second certificate, one the
    // launcher is not made to trust (UntrustedTlsPort).
    std::string tlsCertPath, tlsKeyPath;
    std::string untrustedTlsCertPath, untrustedTlsKeyPath;
    // When set, POST /tsa answers RFC 3161 time-stamp queries signed with this certificate
    // and key (PEM): the authority a release's code signatures are time-stamped by.
    std::string tsaCertPath, tsaKeyPath;
};

namespace httplib {
class Server;
}

class DemoPlatform {
public:
    explicit DemoPlatform(DemoPlatformOptions options);
    ~DemoPlatform();
    DemoPlatform(const DemoPlatform&) = delete;
    DemoPlatform& operator=(const DemoPlatform&) = delete;

    // Binds and starts serving on a background thread; returns the port, or -1 on failure.
    int Start();
    // Serves on the calling thread until Stop() is called from elsewhere.
    bool Listen();
    void Stop();
    int Port() const;
    int TlsPort() const;           // -1 without a TLS certificate
    int UntrustedTlsPort() const;  // -1 without the second certificate

private:
    void AddRoutes(httplib::Server& server);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};
