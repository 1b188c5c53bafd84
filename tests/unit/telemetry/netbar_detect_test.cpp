#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "telemetry/netbar_detect.h"

namespace {

struct Machine {
    std::set<std::wstring> keys;
    std::set<std::wstring> processes;
    std::vector<std::wstring> asked;

    NetbarView View() {
        return {[this](const wchar_t* path) {
                    asked.push_back(std::wstring(L"key ") + path);
                    return keys.count(path) > 0;
                },
                [this](const wchar_t* name) {
                    asked.push_back(std::wstring(L"process ") + name);
                    return processes.count(name) > 0;
                }};
    }
};

TEST(DetectNetbar, FirstTraceInTableOrderWins) {
    const struct {
        const char* what;
        std::set<std::wstring> keys;
        std::set<std::wstring> processes;
        int code;
    } cases[] = {
        {"nothing", {}, {}, -1},
        {"first key gives code 0", {L"SOFTWARE\\Hintsoft\\PubwinClient"}, {}, 0},
        {"earlier key beats later process", {L"SOFTWARE\\Sicent\\wx2004Clt"}, {L"wbc.exe"}, 1},
        {"process between keys", {L"SOFTWARE\\MpSoft\\scon"}, {L"Txwu.exe"}, 20},
        {"key after the processes", {L"SOFTWARE\\MpSoft\\scon"}, {L"wbc.exe"}, 24},
        {"wide names", {}, {L"网吧游戏管理专家2006.exe"}, 21},
        {"leading backslash kept", {L"\\QvodNetBar\\install"}, {}, 32},
        {"other letter case", {L"software\\hintsoft\\pubwinclient"}, {L"qqmenu.exe"}, -1},
        {"last row", {L"\\SOFTWARE\\www.quarnecafe.com"}, {}, 37},
    };
    for (const auto& c : cases) {
        Machine machine{c.keys, c.processes, {}};
        EXPECT_EQ(DetectNetbarIn(machine.View()), c.code) << c.what;
    }
}

TEST(DetectNetbar, RunsEveryTestOnceWhenNothingMatches) {
    Machine machine;
    EXPECT_EQ(DetectNetbarIn(machine.View()), -1);
    ASSERT_EQ(machine.asked.size(), 30u);
    EXPECT_EQ(machine.asked.front(), L"key SOFTWARE\\Hintsoft\\PubwinClient");
    EXPECT_EQ(machine.asked[14], L"process 娱乐中心.exe");
    int keys = 0;
    for (const std::wstring& a : machine.asked) keys += a.rfind(L"key ", 0) == 0;
    EXPECT_EQ(keys, 19);
}

TEST(DetectNetbar, RealMachineGivesACodeOfTheTable) {
    const std::set<int> codes = {-1, 0,  1,  2,  4,  6,  7,  8,  9,  11, 12, 14, 15, 16, 17,
                                 19, 20, 21, 22, 24, 26, 27, 30, 31, 32, 33, 35, 36, 37};
    const int code = DetectNetbar();
    EXPECT_EQ(codes.count(code), 1u) << code;
    EXPECT_EQ(DetectNetbar(), code);
    EXPECT_FALSE(IsProcessRunning(L""));
}

}  // namespace
