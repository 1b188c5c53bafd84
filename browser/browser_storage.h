// Where the embedded browser keeps what it stores for the launcher (cookies, site data, its
// cache): under the launcher's data folder, shared by every view.
#pragma once

#include <string>

// The browser's folder, ending in a separator.
std::wstring BrowserDataDir();
// Its cache folder (emptied by the cache clean-up), ending in a separator.
std::wstring BrowserCacheDir();
