// The demo platform's stand-in installer (Windows): it only records the arguments it was
// started with, one line per run, in the file named by ZEM_DEMO_INSTALLER_LOG (else
// zem-demo-installer.log in the temporary folder).
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    std::wstring args;
    for (int i = 1; i < argc; ++i) args += (i > 1 ? L" " : L"") + std::wstring(argv[i]);
    wchar_t path[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"ZEM_DEMO_INSTALLER_LOG", path, MAX_PATH) == 0) {
        GetTempPathW(MAX_PATH, path);
        wcsncat(path, L"zem-demo-installer.log", MAX_PATH - wcslen(path) - 1);
    }
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::string line(args.begin(), args.end());  // the arguments are plain ASCII
    line += "\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return 0;
}
