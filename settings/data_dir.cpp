#include "settings/data_dir.h"

#include <mutex>

#include "settings/file_system.h"
#include "settings/helpers.h"

namespace {

// The two caches are filled on the user-interface thread during start-up and only read
// afterwards; the lock keeps a late first use from another thread well-defined.
// Built on first use: the first caller is the static application object, during static
// initialisation.
struct CPathCache {
    std::mutex mutex;
    std::wstring dataDir;
    std::wstring tempDir;
    std::wstring appDataOverride;
};

CPathCache& Cache() {
    static CPathCache cache;
    return cache;
}

}  // namespace

std::wstring GetDataDir() {
    std::lock_guard<std::mutex> lock(Cache().mutex);
    if (!Cache().dataDir.empty()) return Cache().dataDir;
    const std::wstring appData =
        Cache().appDataOverride.empty() ? QueryAppDataFolder() : Cache().appDataOverride;
    Cache().dataDir = AddBackslash(appData) + L"quarne" + kPathSeparator + L"zem" + kPathSeparator;
    EnsureDirectory(Cache().dataDir);
    return Cache().dataDir;
}

std::wstring GetUpgradeDir() {
    // DATA already ends in a separator, so the path holds a doubled one; the file system
    // reads the pair as one.
    const std::wstring dir = GetDataDir() + kPathSeparator + L"Upgrade" + kPathSeparator;
    EnsureDirectory(dir);
    return dir;
}

std::wstring GetSettingsIniPath() { return GetDataDir() + L"Daskel.ini"; }

std::wstring GetLastUpgradeIniPath() { return GetUpgradeDir() + L"LastUpgrade.ini"; }

std::wstring GetUpgraderPath() { return GetUpgradeDir() + L"quarneDaskelUpgrade.exe"; }

std::wstring GetTempDir() {
    std::lock_guard<std::mutex> lock(Cache().mutex);
    if (Cache().tempDir.empty()) Cache().tempDir = QueryTempFolder();
    return Cache().tempDir;
}

bool EnsureDirectory(const std::wstring& path) {
    if (path.empty()) return false;
    if (path.find(kPathSeparator) == std::wstring::npos)
        return PathExists(path) || CreateOneDirectory(path);
    // Every prefix up to and including a separator, from the left (the first is the root).
    for (std::size_t pos = path.find(kPathSeparator); pos != std::wstring::npos;
         pos = path.find(kPathSeparator, pos + 1)) {
        const std::wstring prefix = path.substr(0, pos + 1);
        if (!PathExists(prefix) && !CreateOneDirectory(prefix)) return false;
    }
    return PathExists(path) || CreateOneDirectory(path);
}

void SetAppDataFolderForTesting(const std::wstring& folder) {
    std::lock_guard<std::mutex> lock(Cache().mutex);
    Cache().appDataOverride = folder;
    Cache().dataDir.clear();
    Cache().tempDir.clear();
}
