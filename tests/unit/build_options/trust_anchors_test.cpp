// The update's trust anchors as configure sets them: the installer pin follows the
// code-signing certificate, and a publisher's certificate or key never goes together with a
// build tree's demo one (either way round), in either build.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Output(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        out.append(buffer, got);
    return out;
}

class TrustAnchors : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("zem-trust-anchors-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "publisher");
        // The publisher's own material, as installer/README.md has it made.
        const std::string p = (root_ / "publisher").string();
        ASSERT_EQ(0,
                  std::system(
                      ("openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj '/CN=Example Ltd' "
                       "-keyout '" +
                       p + "/codesign.key' -out '" + p + "/codesign.pem' >/dev/null 2>&1")
                          .c_str()));
        ASSERT_EQ(0, std::system(
                         ("openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out '" +
                          p + "/version.pem' >/dev/null 2>&1")
                             .c_str()));
        versionKey_ =
            Output("openssl pkey -in '" + p +
                   "/version.pem' -pubout -outform DER | tail -c 65 | xxd -p | tr -d '\\n'");
        ASSERT_EQ(130u, versionKey_.size());
        certSha_ = Output("openssl x509 -in '" + p +
                          "/codesign.pem' -noout -fingerprint -sha256 | sed 's/.*=//; s/://g' | tr "
                          "A-F a-f | tr -d '\\n'");
        ASSERT_EQ(64u, certSha_.size());
        updateKey_ = std::string(64, '7');
    }
    void TearDown() override { fs::remove_all(root_); }

    // Configures the options project in a tree of its own; the configure's output is kept.
    bool Configure(const std::string& tree, const std::string& args) {
        const fs::path dir = root_ / tree;
        output_ = Output("env -u ZEM_DEMO_PORT '" ZEM_CMAKE_COMMAND "' -S '" ZEM_SOURCE_DIR
                         "/tests/fixtures/demo-hosts' -B '" +
                         dir.string() + "' -DZEM_SOURCE_DIR='" ZEM_SOURCE_DIR "' " + args +
                         " 2>&1; echo \"exit=$?\"");
        return output_.find("exit=0") != std::string::npos;
    }
    std::string Cached(const std::string& tree, const std::string& name) {
        std::ifstream in(root_ / tree / "CMakeCache.txt");
        for (std::string line; std::getline(in, line);) {
            const std::size_t colon = line.find(':'), equals = line.find('=');
            if (colon != std::string::npos && equals != std::string::npos &&
                line.substr(0, colon) == name)
                return line.substr(equals + 1);
        }
        return "<unset>";
    }
    std::string Publisher(const std::string& file) const {
        return (root_ / "publisher" / file).string();
    }
    std::string PublisherCert() const {
        return "-DZEM_CODESIGN_CERT=" + Publisher("codesign.pem") +
               " -DZEM_CODESIGN_KEY=" + Publisher("codesign.key");
    }

    fs::path root_;
    std::string versionKey_, certSha_, updateKey_, output_;
};

TEST_F(TrustAnchors, WindowsPinFollowsThePublishersCertificate) {
    ASSERT_TRUE(Configure("w", "-DZEM_WINDOWS=ON " + PublisherCert() +
                                   " -DZEM_VERSION_FILE_PUBLIC_KEY=" + versionKey_))
        << output_;
    EXPECT_EQ(certSha_, Cached("w", "ZEM_INSTALLER_CERT_SHA256"));
    // The next certificate may be pinned beside the current one.
    const std::string next = std::string(64, 'b');
    ASSERT_TRUE(Configure("w", "-DZEM_INSTALLER_CERT_SHA256=" + certSha_ + "," + next)) << output_;
    EXPECT_EQ(certSha_ + "," + next, Cached("w", "ZEM_INSTALLER_CERT_SHA256"));
}

TEST_F(TrustAnchors, WindowsDemoTreeStaysDemoThroughout) {
    ASSERT_TRUE(Configure("d", "-DZEM_WINDOWS=ON")) << output_;
    const std::string demoSha =
        Output("openssl x509 -in '" + (root_ / "d" / "demo-keys" / "authenticode.pem").string() +
               "' -noout -fingerprint -sha256 | sed 's/.*=//; s/://g' | tr A-F a-f | tr -d '\\n'");
    EXPECT_EQ(demoSha, Cached("d", "ZEM_INSTALLER_CERT_SHA256"));
}

TEST_F(TrustAnchors, MixedAnchorsFailTheConfigureWithTheirReason) {
    // A demo tree first, so that its demo certificate and keys exist to be mixed in.
    ASSERT_TRUE(Configure("mix", "-DZEM_WINDOWS=ON")) << output_;
    const std::string demoPin = Cached("mix", "ZEM_INSTALLER_CERT_SHA256");
    struct Case {
        const char* name;
        std::string args;
        const char* reason;
    };
    const Case cases[] = {
        {"publisher's certificate, demo version-file key", "-DZEM_WINDOWS=ON " + PublisherCert(),
         "demo version-file key"},
        {"publisher's certificate, demo pin",
         "-DZEM_WINDOWS=ON " + PublisherCert() + " -DZEM_VERSION_FILE_PUBLIC_KEY=" + versionKey_ +
             " -DZEM_INSTALLER_CERT_SHA256=" + certSha_ + "," + demoPin,
         "pins the build tree's demo certificate"},
        {"publisher's certificate, a pin without it",
         "-DZEM_WINDOWS=ON " + PublisherCert() + " -DZEM_VERSION_FILE_PUBLIC_KEY=" + versionKey_ +
             " -DZEM_INSTALLER_CERT_SHA256=" + std::string(64, 'c'),
         "does not name the certificate"},
        {"demo certificate, publisher's version-file key",
         "-DZEM_WINDOWS=ON -DZEM_VERSION_FILE_PUBLIC_KEY=" + versionKey_,
         "demo code-signing certificate"},
        {"demo certificate, a publisher's pin beside it",
         "-DZEM_WINDOWS=ON -DZEM_INSTALLER_CERT_SHA256=" + demoPin + "," + certSha_,
         "besides the build tree's demo"},
        {"Linux: publisher's installer key, demo version-file key",
         "-DZEM_WINDOWS=OFF -DZEM_UPDATE_PUBLIC_KEY=" + updateKey_, "demo version-file key"},
        {"Linux: demo installer key, publisher's version-file key",
         "-DZEM_WINDOWS=OFF -DZEM_VERSION_FILE_PUBLIC_KEY=" + versionKey_, "demo installer key"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each in a fresh tree that shares the demo tree's demo material.
        const std::string tree = "case" + std::to_string(n++);
        EXPECT_FALSE(Configure(
            tree, c.args + " -DZEM_DEMO_KEY_DIR=" + (root_ / "mix" / "demo-keys").string()));
        // CMake wraps long messages: compare without the line breaks and indents.
        std::string flat;
        for (char ch : output_)
            if (ch != '\n' && !(ch == ' ' && !flat.empty() && flat.back() == ' ')) flat += ch;
        EXPECT_NE(std::string::npos, flat.find(c.reason)) << output_;
    }
    // The Linux release with both of the publisher's keys configures.
    EXPECT_TRUE(
        Configure("linux-release", "-DZEM_WINDOWS=OFF -DZEM_UPDATE_PUBLIC_KEY=" + updateKey_ +
                                       " -DZEM_VERSION_FILE_PUBLIC_KEY=" + versionKey_))
        << output_;
}

}  // namespace
