// Clearing the browser's cache: on Windows every entry of the user's WinINet URL cache (the
// system browser control's), on Linux the contents of the launcher's browser-cache folder.
#pragma once

#include <string>

void ClearInternetCache();

// Linux build only: the folder the browser engine keeps its cache in, DATA + "browser-cache" +
// separator. Not created here; the engine creates it.
std::wstring BrowserCacheDir();
