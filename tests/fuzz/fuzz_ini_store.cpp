// The Linux store's read-modify-write on an arbitrary file: the file's bytes come from the
// input, then a value is read, written and read back; every line the write had no reason to
// touch is still there, byte for byte and in order.
// Input: file bytes \x01 value.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz_input.h"
#include "settings/profile_file.h"

namespace {

const std::string& Folder() { return FuzzTempFolder(); }

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// A line that could be the written key's (its name in any case, anywhere in the line).
bool MayBeTheKey(const std::string& line) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("zem") != std::string::npos;
}

// Whether every line of before that may not be the key's is in after, in the same order. A
// byte-order mark stays where it was: before everything, not part of the first line.
bool KeepsUntouchedLines(std::string before, std::string after) {
    const std::string mark = "\xEF\xBB\xBF";
    if (before.compare(0, 3, mark) == 0) {
        if (after.compare(0, 3, mark) != 0) return false;
        before.erase(0, 3);
        after.erase(0, 3);
    }
    const std::vector<std::string> kept = Lines(after);
    const std::vector<std::string> lines = Lines(before);
    std::size_t next = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (MayBeTheKey(line)) continue;
        // A last line without its line break gets one, in the file's own style (CR LF or LF).
        const bool unended = i + 1 == lines.size() && !before.empty() && before.back() != '\n';
        const auto same = [&](const std::string& k) {
            return k == line || (unended && k == line + "\r");
        };
        while (next < kept.size() && !same(kept[next])) ++next;
        if (next == kept.size()) return false;
        ++next;
    }
    return true;
}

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
    const bool written = StoreWriteString(L"Common", L"Zem", value, file);
    if (written) FUZZ_CHECK(KeepsUntouchedLines(parts[0], ReadBytes(path)));
    if (written && trimmed && value.size() < 200 && value.find(L'\0') == std::wstring::npos &&
        value.find(L'"') == std::wstring::npos && value.find(L'\'') == std::wstring::npos &&
        value.find(L'\uFFFD') == std::wstring::npos) {
        // A short value without quotes or NULs reads back as written.
        FUZZ_CHECK(StoreReadString(L"Common", L"Zem", L"", file) == value);
    }
    std::remove(path.c_str());
    return 0;
}
