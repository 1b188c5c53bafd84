/*
 * Joins folder names onto GetDataDir() anew at each call; nothing is cached.
 */
#include "browser/browser_storage.h"

#include "settings/data_dir.h"
#include "settings/helpers.h"

std::wstring BrowserDataDir() { return GetDataDir() + L"WebKit" + kPathSeparator; }

std::wstring BrowserCacheDir() { return BrowserDataDir() + L"cache" + kPathSeparator; }
