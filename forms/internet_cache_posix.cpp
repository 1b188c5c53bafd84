// The browser engine's cache folder, emptied in place. The walk goes through directory handles
// and never follows a symbolic link: a link inside the folder is removed as a link, and a
// folder swapped for a link while the walk runs is not entered.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser/browser_storage.h"
#include "forms/internet_cache.h"
#include "platform/text/utf8_codec.h"
#include "settings/data_dir.h"
#include "settings/helpers.h"

namespace {

constexpr int kMaxDepth = 128;

// Removes everything inside the open folder; the handle stays open.
void ClearFolder(int folder, int depth) {
    int listing = dup(folder);
    if (listing < 0) return;
    DIR* dir = fdopendir(listing);
    if (dir == nullptr) {
        close(listing);
        return;
    }
    // Names first, changes after: removing while reading may skip entries.
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        int child = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            unlinkat(folder, name.c_str(), 0);  // a file or a link
            continue;
        }
        if (depth < kMaxDepth) ClearFolder(child, depth + 1);
        close(child);
        unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    }
}

}  // namespace

void ClearInternetCache() {
    std::string path = WideToUtf8(BrowserCacheDir());
    if (!path.empty() && path.back() == '/') path.pop_back();
    // The cache folder itself must be a real folder, not a link to somewhere else.
    int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    ClearFolder(folder, 0);
    close(folder);
}
