// The Windows crash handler: the unhandled-exception filter, abort (SIGABRT) and the
// runtime's invalid-parameter handler each write a crash record and a minidump. dbghelp is
// loaded only at the crash (it is not needed before, and a launcher that never crashes never
// maps it). The process then ends with the exception's code, without the system's error
// dialog, as an unhandled exception ends it.
#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "settings/data_dir.h"
#include "settings/file_system.h"
#include "telemetry/crash_handler.h"
#include "telemetry/crash_record.h"

namespace {

constexpr int kMaxFrames = 62;  // what RtlCaptureStackBackTrace takes on older systems
constexpr DWORD kInvalidParameter = 0xC0000417;  // the runtime's own code for that end
constexpr DWORD kAbortExit = 3;                  // what abort ends a process with

wchar_t g_folder[MAX_PATH];  // the crash folder, ending in '\'
char g_machine[128];
std::atomic<bool> g_installed{false};
std::atomic<bool> g_crashed{false};
char g_record[kMaxFrames * (MAX_PATH * 3 + 32) + 1024];

// MiniDumpWriteDump's declaration, so that dbghelp's header and import library are not needed.
using MiniDumpWriter = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, int, void*, void*, void*);
struct CExceptionInfo {  // MINIDUMP_EXCEPTION_INFORMATION
    DWORD threadId;
    EXCEPTION_POINTERS* pointers;
    BOOL clientPointers;
};
constexpr int kMiniDumpNormal = 0;

void AddModule(CCrashText& text, std::uintptr_t pc) {
    HMODULE module = nullptr;
    char path[MAX_PATH * 3] = {};
    wchar_t wide[MAX_PATH] = {};
    if (GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(pc), &module) &&
        GetModuleFileNameW(module, wide, MAX_PATH) != 0 &&
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, path, sizeof path, nullptr, nullptr) != 0) {
        text.Add(path).Add(" +").AddHex(pc - reinterpret_cast<std::uintptr_t>(module)).Add("\n");
    } else {
        text.Add("? ").AddHex(pc).Add("\n");
    }
}

bool IsCodeAddress(std::uintptr_t value) {
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(reinterpret_cast<void*>(value), &info, sizeof info) != sizeof info)
        return false;
    const DWORD executable =
        PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return info.State == MEM_COMMIT && info.Type == MEM_IMAGE && (info.Protect & executable) != 0;
}

void AddScannedFrames(CCrashText& text, const void* from) {
    const auto* tib = reinterpret_cast<const NT_TIB*>(NtCurrentTeb());
    const auto* end = static_cast<const std::uintptr_t*>(tib->StackBase);
    const auto* at = static_cast<const std::uintptr_t*>(from);
    text.Add("frames=scanned\n");
    for (int found = 0; at < end && found < kMaxFrames; ++at) {
        if (!IsCodeAddress(*at)) continue;
        AddModule(text.Add("frame="), *at);
        ++found;
    }
}

void FileName(wchar_t* out, std::size_t capacity, std::uint64_t seconds, const wchar_t* extension) {
    char name[64];
    CCrashText text(name, sizeof name);
    AddCrashRecordName(text, seconds, GetCurrentProcessId());
    std::size_t n = 0;
    for (const wchar_t* p = g_folder; *p != 0 && n + 1 < capacity; ++p) out[n++] = *p;
    for (const char* p = name; *p != 0 && n + 1 < capacity; ++p)
        out[n++] = static_cast<wchar_t>(*p);
    for (const wchar_t* p = extension; *p != 0 && n + 1 < capacity; ++p) out[n++] = *p;
    out[n] = 0;
}

void WriteMiniDump(const wchar_t* path, EXCEPTION_POINTERS* pointers) {
    HMODULE dbghelp = LoadLibraryW(L"dbghelp.dll");
    if (dbghelp == nullptr) return;
    auto write = reinterpret_cast<MiniDumpWriter>(GetProcAddress(dbghelp, "MiniDumpWriteDump"));
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (write != nullptr && file != INVALID_HANDLE_VALUE) {
        CExceptionInfo info{GetCurrentThreadId(), pointers, FALSE};
        write(GetCurrentProcess(), GetCurrentProcessId(), file, kMiniDumpNormal,
              pointers != nullptr ? &info : nullptr, nullptr, nullptr);
    }
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// reason: "exception=0x..." or "signal=...": the line that says what happened.
void WriteRecord(const char* reasonField, std::uint64_t reasonValue, const char* reasonName,
                 EXCEPTION_POINTERS* pointers) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    const std::uint64_t seconds = ticks / 10000000ULL - 11644473600ULL;
    CCrashText text(g_record, sizeof g_record);
    AddCrashRecordHead(text, seconds, g_machine);
    // An exception's code reads in hex, a signal's number in decimal, as each is known.
    text.Add(reasonField).Add("=");
    if (std::strcmp(reasonField, "signal") == 0)
        text.AddDecimal(reasonValue);
    else
        text.AddHex(reasonValue, 8);
    text.Add(" ").Add(reasonName).Add("\n");
    text.Add("thread=").AddDecimal(GetCurrentThreadId()).Add("\n");
    if (pointers != nullptr && pointers->ExceptionRecord != nullptr)
        AddModule(text.Add("frame="),
                  reinterpret_cast<std::uintptr_t>(pointers->ExceptionRecord->ExceptionAddress));
    // The handler's own frames come first; they name this file's functions and are kept, so
    // that a record says how it was written.
    void* stack[kMaxFrames];
    const USHORT count = RtlCaptureStackBackTrace(0, kMaxFrames, stack, nullptr);
    for (USHORT i = 0; i < count; ++i)
        AddModule(text.Add("frame="), reinterpret_cast<std::uintptr_t>(stack[i]));
    // Code built without frame pointers stops that walk early: then the stack is scanned for
    // values that point into a module's code, which holds the return addresses (and some
    // stale ones, which the record says).
    if (count < 4) AddScannedFrames(text, &text);

    wchar_t path[MAX_PATH + 64];
    CreateDirectoryW(g_folder, nullptr);
    FileName(path, MAX_PATH + 64, seconds, L".dmp");
    WriteMiniDump(path, pointers);
    FileName(path, MAX_PATH + 64, seconds, L".txt");
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD wrote = 0;
    WriteFile(file, text.Text(), static_cast<DWORD>(text.Length()), &wrote, nullptr);
    CloseHandle(file);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) {
    const DWORD code = pointers != nullptr && pointers->ExceptionRecord != nullptr
                           ? pointers->ExceptionRecord->ExceptionCode
                           : 0;
    if (!g_crashed.exchange(true)) WriteRecord("exception", code, "", pointers);
    // Ends the process with the exception's code, as the system would, but without its dialog.
    return EXCEPTION_EXECUTE_HANDLER;
}

void OnAbort(int) {
    if (!g_crashed.exchange(true)) WriteRecord("signal", SIGABRT, "SIGABRT", nullptr);
    TerminateProcess(GetCurrentProcess(), kAbortExit);
}

void __cdecl OnInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned,
                                std::uintptr_t) {
    if (!g_crashed.exchange(true))
        WriteRecord("exception", kInvalidParameter, "invalid parameter", nullptr);
    TerminateProcess(GetCurrentProcess(), kInvalidParameter);
}

void __cdecl OnPureCall() {
    if (!g_crashed.exchange(true))
        WriteRecord("exception", kInvalidParameter, "pure call", nullptr);
    TerminateProcess(GetCurrentProcess(), kAbortExit);
}

// The runtime's handlers are set through the runtime the process uses, found at run time:
// the older system runtime has no declaration of them in every tool set.
void SetRuntimeHandlers() {
    using InvalidParameterHandler =
        void(__cdecl*)(const wchar_t*, const wchar_t*, const wchar_t*, unsigned, std::uintptr_t);
    using PureCallHandler = void(__cdecl*)();
    for (const wchar_t* runtime : {L"ucrtbase.dll", L"msvcrt.dll"}) {
        HMODULE module = GetModuleHandleW(runtime);
        if (module == nullptr) continue;
        using SetInvalid = InvalidParameterHandler(__cdecl*)(InvalidParameterHandler);
        using SetPure = PureCallHandler(__cdecl*)(PureCallHandler);
        if (auto set = reinterpret_cast<SetInvalid>(
                GetProcAddress(module, "_set_invalid_parameter_handler")))
            set(OnInvalidParameter);
        if (auto set = reinterpret_cast<SetPure>(GetProcAddress(module, "_set_purecall_handler")))
            set(OnPureCall);
    }
}

}  // namespace

void InstallCrashHandler() {
    if (g_installed.exchange(true)) return;
    const std::wstring folder = GetDataDir() + L"Crash";
    CreateOneDirectory(folder);
    if (folder.size() + 2 > MAX_PATH) return;
    std::memcpy(g_folder, folder.c_str(), folder.size() * sizeof(wchar_t));
    g_folder[folder.size()] = L'\\';
    g_folder[folder.size() + 1] = 0;
    SetUnhandledExceptionFilter(OnUnhandledException);
    // The system swallows a fault inside a timer callback by default and the launcher runs on
    // in an unknown state; without that, such a fault ends it through the filter as any other.
    constexpr int kTimerProcExceptionSuppression = 7;
    BOOL suppress = FALSE;
    SetUserObjectInformationW(GetCurrentProcess(), kTimerProcExceptionSuppression, &suppress,
                              sizeof suppress);
    std::signal(SIGABRT, OnAbort);
    SetRuntimeHandlers();
}

void SetCrashMachineId(const std::wstring& machineId) {
    std::size_t n = 0;
    for (wchar_t c : machineId) {
        if (n + 1 >= sizeof g_machine) break;
        g_machine[n++] = c < 0x80 ? static_cast<char>(c) : '?';
    }
    g_machine[n] = '\0';
}
