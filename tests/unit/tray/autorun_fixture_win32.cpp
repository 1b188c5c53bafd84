#include <vector>

#include "platform/win32.h"
#include "tests/unit/tray/autorun_fixture.h"

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Asks for the size first, then reads that many bytes. False covers both a missing key and a
// missing value.
bool ReadValue(DWORD& type, std::vector<BYTE>& data) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    LONG r = RegQueryValueExW(key, L"Zemrath", nullptr, &type, nullptr, &size);
    if (r == ERROR_SUCCESS) {
        data.assign(size, 0);
        r = RegQueryValueExW(key, L"Zemrath", nullptr, &type, data.data(), &size);
        data.resize(size);
    }
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

}  // namespace

struct CAutoRunIsolation::CState {
    bool existed = false;
    DWORD type = 0;
    std::vector<BYTE> data;
};

CAutoRunIsolation::CAutoRunIsolation() : m_state(new CState) {
    m_state->existed = ReadValue(m_state->type, m_state->data);
}

CAutoRunIsolation::~CAutoRunIsolation() {
    HKEY key = nullptr;
    if (RegCreateKeyW(HKEY_CURRENT_USER, kRunKey, &key) == ERROR_SUCCESS) {
        if (m_state->existed)
            RegSetValueExW(key, L"Zemrath", 0, m_state->type, m_state->data.data(),
                           static_cast<DWORD>(m_state->data.size()));
        else
            RegDeleteValueW(key, L"Zemrath");
        RegCloseKey(key);
    }
    delete m_state;
}

std::wstring AutoRunTestPath(const std::wstring& name) {
    return L"C:\\Program Files\\Zemrath " + name + L"\\Zemrath.exe";
}

std::wstring AutoRunStoredCommand() {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!ReadValue(type, data)) return L"";
    // The registry counts bytes, so the size is divided to get characters. Trailing zeros are then
    // dropped, because the value may be stored with or without its terminator.
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}
