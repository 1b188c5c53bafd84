// A test-only trust setting for https: the Linux build's tests name the certificate of their
// own https server here (it becomes libcurl's CA file). Nothing in the launcher calls it, so
// a shipped launcher trusts the system's store alone. (The Windows tests add their
// certificate to the current user's Root store instead, as WinINet reads only the system's
// stores.)
#pragma once

#include <string>

// An empty path returns to the system's store.
void SetHttpsTestCaFile(const std::string& pemPath);
std::string HttpsTestCaFile();
