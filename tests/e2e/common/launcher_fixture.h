// What every suite that drives the Linux launcher on a desktop sets up around each test: a
// scratch folder of its own holding the launcher's data, settings, cache and temporary
// folders, the demo platform on the build's port writing its request log there, and at the
// end the launcher and the platform stopped and the folder removed.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class LauncherDesktopFixture : public ::testing::Test {
protected:
    // name: the scratch folder's name in the temporary folder (the process id is added).
    explicit LauncherDesktopFixture(std::string name);
    void SetUp() override;
    void TearDown() override;

    // The launcher's environment: its folders in the scratch folder.
    std::vector<std::string> Env() const;
    // Starts the launcher with Env() plus extraEnv (output to launcher.out); false on failure.
    bool StartLauncher(const std::vector<std::string>& extraEnv = {});

    std::filesystem::path dir, log;  // the scratch folder and the platform's request log
    pid_t demo = -1, launcher = -1;

private:
    std::string m_name;
};
