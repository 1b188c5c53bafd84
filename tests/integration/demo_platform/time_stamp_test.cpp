// The demo platform's RFC 3161 time-stamp authority, checked with OpenSSL's own tools: a
// query made by "openssl ts -query" gets a reply that "openssl ts -verify" accepts against the
// authority's certificate, for the very data of the query and no other.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "demo_platform.h"
#include "exchange.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives back the raw status of std::system: 0 means the command ran and succeeded, and anything
// else is a failure. The output is thrown away, so callers can judge by the status alone.
int Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

TEST(DemoPlatformTimeStamps, AQueryGetsAReplyThatVerifiesForItsDataOnly) {
    const fs::path dir = fs::temp_directory_path() / ("zem-tsa-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string d = dir.string();
    // The certificate signs itself, so the same file can later serve as the trust root for
    // -CAfile. OpenSSL accepts a time-stamp signer only with timeStamping as its critical extended
    // key usage.
    ASSERT_EQ(0, Shell("openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj '/CN=Zemrath Demo "
                       "Time Stamps' "
                       "-addext 'extendedKeyUsage=critical,timeStamping' -addext "
                       "'keyUsage=critical,digitalSignature' "
                       "-keyout '" +
                       d + "/tsa.key' -out '" + d + "/tsa.pem'"));
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // openssl reads them.
    std::ofstream(dir / "signed.bin", std::ios::binary) << "the signature's bytes";
    std::ofstream(dir / "other.bin", std::ios::binary) << "other bytes";
    // With -cert the query asks for the signer's certificate inside the reply, where the
    // verification finds it.
    ASSERT_EQ(0, Shell("openssl ts -query -data '" + d + "/signed.bin' -sha256 -cert -out '" + d +
                       "/query.tsq'"));

    DemoPlatformOptions options;
    options.tsaCertPath = d + "/tsa.pem";
    options.tsaKeyPath = d + "/tsa.key";
    DemoPlatform platform(options);
    const int port = platform.Start();
    ASSERT_GT(port, 0);
    const std::string query = ReadAll(dir / "query.tsq");
    // The query is binary, so its length comes from the string's size. "Connection: close" lets
    // Exchange return without waiting out its receive limit.
    const std::string answer = Exchange(port,
                                        "POST /tsa HTTP/1.1\r\nHost: h\r\nConnection: "
                                        "close\r\nContent-Type: application/timestamp-query\r\n"
                                        "Content-Length: " +
                                            std::to_string(query.size()) + "\r\n\r\n" + query);
    platform.Stop();
    ASSERT_EQ(0u, answer.rfind("HTTP/1.1 200", 0)) << answer.substr(0, 200);
    EXPECT_NE(std::string::npos, answer.find("application/timestamp-reply"));
    const std::size_t body = answer.find("\r\n\r\n");
    ASSERT_NE(std::string::npos, body);
    // The 4 skips the blank line's own "\r\n\r\n"; one byte more or less would spoil the DER
    // reply.
    std::ofstream(dir / "reply.tsr", std::ios::binary) << answer.substr(body + 4);

    const std::string verify =
        "openssl ts -verify -in '" + d + "/reply.tsr' -CAfile '" + d + "/tsa.pem' ";
    // Checking against the query also compares its nonce, while -data compares only the hash of
    // the file.
    EXPECT_EQ(0, Shell(verify + "-queryfile '" + d + "/query.tsq'"));
    EXPECT_EQ(0, Shell(verify + "-data '" + d + "/signed.bin'"));
    EXPECT_NE(0, Shell(verify + "-data '" + d + "/other.bin'"));
    fs::remove_all(dir);
}

}  // namespace
