// Resource lookup of the Linux build over the tables generated from the resource script.
#include <cstring>
#include <cwchar>

#include "platform/posix/embedded_resources.h"
#include "platform/posix/win32_resources.h"

namespace {

// The one module there is; any non-null value would do, callers only pass it back.
struct ModuleTag {
    int unused;
} g_module;

bool TypeMatches(const EmbeddedResource& r, LPCWSTR type) {
    if (IS_INTRESOURCE(type))
        return r.typeName == nullptr &&
               r.typeId == static_cast<int>(reinterpret_cast<ULONG_PTR>(type));
    return r.typeName != nullptr && std::wcscmp(r.typeName, type) == 0;
}

}  // namespace

HINSTANCE GetModuleHandleW(LPCWSTR moduleName) {
    return moduleName == nullptr ? reinterpret_cast<HINSTANCE>(&g_module) : nullptr;
}

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int bufferMax) {
    for (std::size_t i = 0; i < kEmbeddedStringCount; ++i) {
        if (kEmbeddedStrings[i].id != static_cast<int>(id)) continue;
        const wchar_t* text = kEmbeddedStrings[i].text;
        int length = static_cast<int>(std::wcslen(text));
        if (bufferMax == 0) {
            // As on Windows: a zero-sized buffer receives a read-only pointer to the text.
            *reinterpret_cast<const wchar_t**>(buffer) = text;
            return length;
        }
        if (buffer == nullptr || bufferMax < 0) return 0;
        int copied = length < bufferMax - 1 ? length : bufferMax - 1;
        std::wmemcpy(buffer, text, copied);
        buffer[copied] = L'\0';
        return copied;
    }
    if (buffer != nullptr && bufferMax > 0) buffer[0] = L'\0';
    return 0;
}

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
    if (!IS_INTRESOURCE(name)) return nullptr;  // the launcher names every resource by number
    int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
        const EmbeddedResource& r = kEmbeddedResources[i];
        if (r.id == id && TypeMatches(r, type))
            return reinterpret_cast<HRSRC>(const_cast<EmbeddedResource*>(&r));
    }
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (resource == nullptr) return nullptr;
    return const_cast<unsigned char*>(reinterpret_cast<const EmbeddedResource*>(resource)->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    if (resource == nullptr) return 0;
    return static_cast<DWORD>(reinterpret_cast<const EmbeddedResource*>(resource)->size);
}
