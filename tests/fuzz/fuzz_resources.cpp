// Lookups in the resource tables with arbitrary identifiers, types and buffer sizes, and
// every bitmap found through the bitmap loader.
#include <cstring>
#include <vector>

#include "platform/win32.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 8 || size > 64) return 0;
    uint32_t id, bufferMax;
    std::memcpy(&id, data, 4);
    std::memcpy(&bufferMax, data + 4, 4);
    HINSTANCE module = GetModuleHandleW(nullptr);
    // Strings: any identifier, any buffer size up to 1024 characters.
    const int capacity = static_cast<int>(bufferMax % 1025);
    std::vector<wchar_t> buffer(capacity + 1, L'\x7F');
    if (capacity > 0) {
        const int length = LoadStringW(module, id & 0xFFFF, buffer.data(), capacity);
        FUZZ_CHECK(length >= 0 && length < capacity && buffer[length] == L'\0');
    }
    // Resources of the numeric types the launcher asks for, and one custom type.
    const LPCWSTR name = MAKEINTRESOURCEW(id & 0xFFFF);
    const LPCWSTR types[] = {RT_BITMAP, RT_GROUP_ICON, RT_ICON, MAKEINTRESOURCEW(data[4]), L"PNG"};
    for (LPCWSTR type : types) {
        HRSRC found = FindResourceW(module, name, type);
        if (found == nullptr) continue;
        FUZZ_CHECK(LockResource(LoadResource(module, found)) != nullptr ||
                   SizeofResource(module, found) == 0);
    }
    if (HBITMAP bitmap = LoadBitmapW(module, name)) DeleteObject(bitmap);
    return 0;
}
