// The demo hosts follow the demo port from one configure to the next, unless a host was set
// by hand; the environment's ZEM_DEMO_PORT gives the default port.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class DemoHosts : public ::testing::Test {
protected:
    void SetUp() override {
        tree_ = fs::temp_directory_path() / ("zem-demo-hosts-" + std::to_string(getpid()));
        fs::remove_all(tree_);
    }
    void TearDown() override { fs::remove_all(tree_); }

    // Configures the options project in the tree; env is put before the command.
    bool Configure(const std::string& args, const std::string& env = "env -u ZEM_DEMO_PORT") {
        const std::string command =
            env +
            " '" ZEM_CMAKE_COMMAND "' -S '" ZEM_SOURCE_DIR "/tests/fixtures/demo-hosts' -B '" +
            tree_.string() + "' -DZEM_SOURCE_DIR='" ZEM_SOURCE_DIR "' " + args + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    std::string Cached(const std::string& name) {
        std::ifstream in(tree_ / "CMakeCache.txt");
        for (std::string line; std::getline(in, line);) {
            const std::size_t colon = line.find(':'), equals = line.find('=');
            if (colon != std::string::npos && equals != std::string::npos &&
                line.substr(0, colon) == name)
                return line.substr(equals + 1);
        }
        return "<unset>";
    }

    fs::path tree_;
};

TEST_F(DemoHosts, FollowThePortUnlessSetByHand) {
    ASSERT_TRUE(Configure("-DZEM_DEMO_PORT=47901"));
    EXPECT_EQ(Cached("ZEM_STATS_HOST"), "127.0.0.1:47901");
    ASSERT_TRUE(Configure("-DZEM_DEMO_PORT=47902"));
    for (const char* host : {"ZEM_PLATFORM_WEB_HOST", "ZEM_DOWNLOAD_HOST", "ZEM_STATS_HOST",
                             "ZEM_QQCONNECT_HOST", "ZEM_ACCOUNT_HOST"})
        EXPECT_EQ(Cached(host), "127.0.0.1:47902") << host;
    ASSERT_TRUE(Configure("-DZEM_STATS_HOST=stats.example.com"));
    ASSERT_TRUE(Configure("-DZEM_DEMO_PORT=47903"));
    EXPECT_EQ(Cached("ZEM_STATS_HOST"), "stats.example.com");
    EXPECT_EQ(Cached("ZEM_DOWNLOAD_HOST"), "127.0.0.1:47903");
    // A port set by hand stays when the configure runs again without it.
    ASSERT_TRUE(Configure(""));
    EXPECT_EQ(Cached("ZEM_DEMO_PORT"), "47903");
}

TEST_F(DemoHosts, EnvironmentGivesTheDefaultPortAndAChangeOfItMovesThem) {
    ASSERT_TRUE(Configure("", "env ZEM_DEMO_PORT=47911"));
    EXPECT_EQ(Cached("ZEM_DEMO_PORT"), "47911");
    EXPECT_EQ(Cached("ZEM_ACCOUNT_HOST"), "127.0.0.1:47911");
    ASSERT_TRUE(Configure("", "env ZEM_DEMO_PORT=47912"));
    EXPECT_EQ(Cached("ZEM_DEMO_PORT"), "47912");
    EXPECT_EQ(Cached("ZEM_ACCOUNT_HOST"), "127.0.0.1:47912");
    ASSERT_TRUE(Configure(""));
    EXPECT_EQ(Cached("ZEM_DEMO_PORT"), "47810");
}

}  // namespace
