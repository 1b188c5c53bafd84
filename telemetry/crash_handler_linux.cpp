// The Linux crash handler. Everything the handler needs is prepared when it is installed (the
// folder's path, the unwinder loaded); at the crash it only calls functions that are safe in a
// signal handler (open, read, write, clock_gettime, the stack walk of an unwinder that is
// already loaded) and works in static buffers. The module of each frame comes from
// /proc/self/maps, read at the crash, so libraries loaded after the start are named too.
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/text/utf8_codec.h"
#include "settings/data_dir.h"
#include "settings/file_system.h"
#include "telemetry/crash_handler.h"
#include "telemetry/crash_record.h"

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 64;
constexpr std::size_t kModuleChars = 256;

char g_folder[4096];  // the crash folder, ending in '/'
char g_machine[128];
std::atomic<bool> g_installed{false};
std::atomic<bool> g_crashed{false};
// The handler's own stack: a stack overflow leaves none to run on.
alignas(16) char g_altStack[64 * 1024];

struct CFrame {
    std::uintptr_t pc;
    std::uintptr_t offset;  // in the module's file
    char module[kModuleChars];
};
CFrame g_frames[kMaxFrames];
char g_record[kMaxFrames * (kModuleChars + 32) + 1024];
char g_mapsChunk[4096];

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        case SIGFPE:
            return "SIGFPE";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "";
    }
}

std::uintptr_t ContextPc(void* context) {
    auto* uc = static_cast<ucontext_t*>(context);
    if (uc == nullptr) return 0;
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.pc);
#else
    return 0;
#endif
}

std::uintptr_t ParseHex(const char*& p) {
    std::uintptr_t value = 0;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            value = value * 16 + static_cast<std::uintptr_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + static_cast<std::uintptr_t>(c - 'a' + 10);
        else
            return value;
    }
}

// One line of /proc/self/maps: "start-end perms offset dev inode   path".
void MatchMapsLine(const char* line, int frameCount) {
    const char* p = line;
    const std::uintptr_t start = ParseHex(p);
    if (*p++ != '-') return;
    const std::uintptr_t end = ParseHex(p);
    while (*p == ' ') ++p;
    while (*p != ' ' && *p != '\0') ++p;  // permissions
    while (*p == ' ') ++p;
    const std::uintptr_t fileOffset = ParseHex(p);
    for (int field = 0; field < 2; ++field) {  // device and inode
        while (*p == ' ') ++p;
        while (*p != ' ' && *p != '\0') ++p;
    }
    while (*p == ' ') ++p;
    if (*p == '\0') return;  // anonymous memory
    for (int i = 0; i < frameCount; ++i) {
        CFrame& f = g_frames[i];
        if (f.module[0] != '\0' || f.pc < start || f.pc >= end) continue;
        f.offset = f.pc - start + fileOffset;
        std::size_t n = 0;
        for (const char* q = p; *q != '\0' && n + 1 < kModuleChars; ++q) f.module[n++] = *q;
        f.module[n] = '\0';
    }
}

void NameModules(int frameCount) {
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char line[kModuleChars + 128];
    std::size_t used = 0;
    for (;;) {
        const ssize_t got = read(fd, g_mapsChunk, sizeof g_mapsChunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            const char c = g_mapsChunk[i];
            if (c == '\n') {
                line[used] = '\0';
                MatchMapsLine(line, frameCount);
                used = 0;
            } else if (used + 1 < sizeof line) {
                line[used++] = c;
            }
        }
    }
    close(fd);
}

void WriteAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t wrote = write(fd, text, length);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;
        text += wrote;
        length -= static_cast<std::size_t>(wrote);
    }
}

void WriteRecord(int sig, const siginfo_t* info, void* context) {
    void* stack[kMaxFrames];
    int count = backtrace(stack, kMaxFrames);
    // The walk starts in this handler: the crash's own frames begin at the interrupted
    // instruction.
    const std::uintptr_t pc = ContextPc(context);
    int first = 0;
    for (int i = 0; i < count; ++i)
        if (reinterpret_cast<std::uintptr_t>(stack[i]) == pc) {
            first = i;
            break;
        }
    int frames = 0;
    if (pc != 0 && (count == 0 || reinterpret_cast<std::uintptr_t>(stack[first]) != pc))
        g_frames[frames++] = CFrame{pc, 0, {}};
    for (int i = first; i < count && frames < kMaxFrames; ++i)
        g_frames[frames++] = CFrame{reinterpret_cast<std::uintptr_t>(stack[i]), 0, {}};
    NameModules(frames);

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::uint64_t seconds = static_cast<std::uint64_t>(now.tv_sec);
    CCrashText text(g_record, sizeof g_record);
    AddCrashRecordHead(text, seconds, g_machine);
    text.Add("signal=")
        .AddDecimal(static_cast<std::uint64_t>(sig))
        .Add(" ")
        .Add(SignalName(sig))
        .Add("\n");
    if (info != nullptr && sig != SIGABRT)
        text.Add("address=").AddHex(reinterpret_cast<std::uintptr_t>(info->si_addr)).Add("\n");
    char threadName[17] = {};
    prctl(PR_GET_NAME, threadName, 0, 0, 0);
    text.Add("thread=")
        .AddDecimal(static_cast<std::uint64_t>(syscall(SYS_gettid)))
        .Add(" ")
        .Add(threadName)
        .Add("\n");
    for (int i = 0; i < frames; ++i) {
        const CFrame& f = g_frames[i];
        text.Add("frame=");
        if (f.module[0] != '\0')
            text.Add(f.module).Add(" +").AddHex(f.offset).Add("\n");
        else
            text.Add("? ").AddHex(f.pc).Add("\n");
    }

    char path[sizeof g_folder + 64];
    CCrashText name(path, sizeof path);
    name.Add(g_folder);
    AddCrashRecordName(name, seconds, static_cast<std::uint64_t>(getpid()));
    name.Add(".txt");
    mkdir(g_folder, 0700);
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    WriteAll(fd, text.Text(), text.Length());
    close(fd);
}

void OnCrashSignal(int sig, siginfo_t* info, void* context) {
    // One record per process: a second fault (in another thread, or in this handler) only
    // ends the process.
    if (!g_crashed.exchange(true)) WriteRecord(sig, info, context);
    // The handler was reset to the default on entry: the signal, sent again, takes effect as
    // this handler returns (a fault's instruction also faults again), and the process ends
    // with the status it would have had.
    raise(sig);
}

}  // namespace

void InstallCrashHandler() {
    if (g_installed.exchange(true)) return;
    std::string folder = WideToUtf8(GetDataDir() + L"Crash");
    CreateOneDirectory(GetDataDir() + L"Crash");
    folder += '/';
    if (folder.size() >= sizeof g_folder) return;
    std::memcpy(g_folder, folder.c_str(), folder.size() + 1);
    // The unwinder is loaded on the first walk; that must not happen inside the handler.
    void* warm[2];
    backtrace(warm, 2);
    stack_t alt{};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof g_altStack;
    sigaltstack(&alt, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnCrashSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaction(sig, &action, nullptr);
}

void SetCrashMachineId(const std::wstring& machineId) {
    const std::string id = WideToUtf8(machineId);
    const std::size_t n = id.size() < sizeof g_machine - 1 ? id.size() : sizeof g_machine - 1;
    // Read only by a crashing thread; a crash while this is copied gives a cut id at worst.
    std::memcpy(g_machine, id.data(), n);
    g_machine[n] = '\0';
}
