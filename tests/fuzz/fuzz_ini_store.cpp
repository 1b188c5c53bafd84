// The Linux store's read-modify-write on an arbitrary file: the file's bytes come from the
// input, then a value is read, written and read back.
// Input: file bytes \x01 value.
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <string>
#include <unistd.h>

#include "fuzz_input.h"
#include "settings/profile_file.h"

namespace {

const std::string& Folder() { return FuzzTempFolder(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 16384) return 0;
    const auto parts = SplitInput(data, size, 2);
    const std::string path = Folder() + "/Daskel.ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << parts[0];
    }
    const std::wstring file = Utf8ToWide(path);
    StoreReadString(L"Common", L"RunCount", L"", file);
    StoreReadInt(L"Install", L"Version", 0, file);
    std::wstring value = Utf8ToWide(parts[1]);
    for (wchar_t& c : value)
        if (c == L'\r' || c == L'\n') c = L' ';
    const auto blank = [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) || c == 0x1A; };
    const bool trimmed = value.empty() || (!blank(value.front()) && !blank(value.back()));
    if (StoreWriteString(L"Common", L"Zem", value, file) && trimmed && value.size() < 200 &&
        value.find(L'\0') == std::wstring::npos && value.find(L'"') == std::wstring::npos &&
        value.find(L'\'') == std::wstring::npos && value.find(L'\uFFFD') == std::wstring::npos) {
        // A short value without quotes or NULs reads back as written.
        FUZZ_CHECK(StoreReadString(L"Common", L"Zem", L"", file) == value);
    }
    std::remove(path.c_str());
    return 0;
}
