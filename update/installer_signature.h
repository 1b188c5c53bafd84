// Whether a downloaded installer comes from the launcher's publisher. One implementation per
// platform: the code signature embedded in the file on Windows, a detached Ed25519 signature
// fetched from the installer's address + ".sig" elsewhere.
#pragma once

#include <string>

// url is where the installer was fetched from, path the downloaded file. False for a file
// without a signature, with one that does not verify, or signed by anyone else.
bool VerifyInstallerSignature(const std::wstring& url, const std::wstring& path);
