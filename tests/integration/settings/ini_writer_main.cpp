// Writes "Common"/<key> = 1..count and "Common"/<key>Pad to an INI file, one value per
// write, as fast as it can. Used by the crash-safety test, which kills it mid-way. With a
// fourth argument "count" it instead counts up "Common"/<key> count times, printing each
// number it got, one a line.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "settings/helpers.h"
#include "settings/ini_store.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) return 2;
    std::wstring file, key;
    ToWide(argv[1], file);
    ToWide(argv[2], key);
    const int count = std::atoi(argv[3]);
    if (argc == 5) {
        for (int i = 1; i <= count; ++i) std::printf("%d\n", IncrementIniInt(L"Common", key, file));
        return 0;
    }
    for (int i = 1; i <= count; ++i) {
        WriteIniString(L"Common", key, std::to_wstring(i), file);
        WriteIniString(L"Common", key + L"Pad", std::wstring(200, L'p') + std::to_wstring(i), file);
    }
    return 0;
}
