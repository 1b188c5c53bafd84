// The installer the accepted version file describes, handed from the version file's
// completion to the installer download and its completion.
#pragma once

#include <cstdint>
#include <string>

struct ExpectedInstaller {
    std::string sha256;    // 64 lower-case hex digits; empty: the version file names none
    bool hasSize = false;  // the download is capped at size and must be exactly that long
    std::uint64_t size = 0;
};

void SetExpectedInstaller(const ExpectedInstaller& installer);
ExpectedInstaller GetExpectedInstaller();
