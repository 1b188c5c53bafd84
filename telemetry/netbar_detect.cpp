#include "telemetry/netbar_detect.h"

#include <set>

namespace {

enum class TraceKind { Registry, Process };

struct NetbarTrace {
    TraceKind kind;
    const wchar_t* target;
    int code;
};

// Order matters: the first trace found decides. Some paths carry a leading backslash; they
// are kept as written, and HklmKeyExists opens them without it (a key name below a root
// never starts with a separator, so the registry would refuse them as they stand).
constexpr NetbarTrace kNetbarTraces[] = {
    {TraceKind::Registry, L"SOFTWARE\\Hintsoft\\PubwinClient", 0},
    {TraceKind::Registry, L"SOFTWARE\\Hintsoft\\pubwin", 0},
    {TraceKind::Registry, L"SOFTWARE\\Sicent\\wx2004Clt", 1},
    {TraceKind::Registry, L"SOFTWARE\\MpSoft\\smenu", 2},
    {TraceKind::Registry, L"SOFTWARE\\Microsoft\\jingzu", 4},
    {TraceKind::Registry, L"SOFTWARE\\iCafe8", 6},
    {TraceKind::Registry, L"SOFTWARE\\Goyoo\\i8desk", 7},
    {TraceKind::Registry, L"SOFTWARE\\Hintsoft1\\XunShanPro", 8},
    {TraceKind::Registry, L"SOFTWARE\\SyncExpertNetBar", 9},
    {TraceKind::Registry, L"SOFTWARE\\EYOOCLIENTSTATUS", 11},
    {TraceKind::Registry, L"SOFTWARE\\Richtech", 12},
    {TraceKind::Registry, L"SOFTWARE\\杭州顺网信息技术有限公司\\网维大师蝌蚪娱乐平台", 14},
    {TraceKind::Registry, L"SOFTWARE\\Sicent\\WxAdv", 15},
    {TraceKind::Registry, L"SOFTWARE\\Grabsun\\Netsense", 16},
    {TraceKind::Process, L"娱乐中心.exe", 17},
    {TraceKind::Process, L"网吧游戏外挂总管管理器.exe", 19},
    {TraceKind::Process, L"QQmenu.exe", 20},
    {TraceKind::Process, L"Txwu.exe", 20},
    {TraceKind::Process, L"网吧游戏管理专家2006.exe", 21},
    {TraceKind::Process, L"connetbar.exe", 22},
    {TraceKind::Registry, L"SOFTWARE\\MpSoft\\scon", 24},
    {TraceKind::Process, L"wbc.exe", 26},
    {TraceKind::Process, L"sunflowerTools.exe", 27},
    {TraceKind::Registry, L"SOFTWARE\\MpSoft\\VOD", 30},
    {TraceKind::Process, L"LBSserver.exe", 31},
    {TraceKind::Registry, L"\\QvodNetBar\\install", 32},
    {TraceKind::Process, L"TLnbLdr.exe", 33},
    {TraceKind::Process, L"DeepinStatus.exe", 35},
    {TraceKind::Registry,
     L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\网升游戏更新客户端", 36},
    {TraceKind::Registry, L"\\SOFTWARE\\www.quarnecafe.com", 37},
};

}  // namespace

int DetectNetbarIn(const NetbarView& view) {
    for (const NetbarTrace& trace : kNetbarTraces) {
        const auto& test = trace.kind == TraceKind::Registry ? view.keyExists : view.processRunning;
        if (test && test(trace.target)) return trace.code;
    }
    return -1;
}

std::vector<std::wstring> NetbarRegistryTraces() {
    std::vector<std::wstring> paths;
    for (const NetbarTrace& trace : kNetbarTraces)
        if (trace.kind == TraceKind::Registry) paths.emplace_back(trace.target);
    return paths;
}

int DetectNetbar() {
    // One listing for all process traces: a walk of every process per trace costs tens of
    // milliseconds each on a busy machine.
    bool listed = false;
    std::set<std::wstring> running;
    auto processRunning = [&](const wchar_t* name) {
        if (!listed) {
            for (std::wstring& n : RunningProcessNames()) running.insert(std::move(n));
            listed = true;
        }
        return running.count(name) != 0;
    };
    return DetectNetbarIn({HklmKeyExists, processRunning});
}
