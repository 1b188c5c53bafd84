// Clearing the browser's cache: on Windows every entry of the user's WinINet URL cache (the
// system browser control's), on Linux the contents of the embedded browser's cache folder
// (BrowserCacheDir in browser/browser_storage.h).
#pragma once

void ClearInternetCache();
