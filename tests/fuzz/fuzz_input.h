// Cutting one fuzzer input into the several arguments a parser takes: parts are separated by
// a 0x01 byte, so that the corpus files stay readable text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/utf8_codec.h"

inline std::vector<std::string> SplitInput(const uint8_t* data, std::size_t size,
                                           std::size_t parts) {
    std::vector<std::string> out(parts);
    std::size_t part = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0x01 && part + 1 < parts) {
            ++part;
            continue;
        }
        out[part].push_back(static_cast<char>(data[i]));
    }
    return out;
}

// A private folder under /tmp for the run, removed when the fuzzer exits.
inline const std::string& FuzzTempFolder() {
    static const std::string* folder = [] {
        char name[] = "/tmp/zem-fuzz-XXXXXX";
        if (mkdtemp(name) == nullptr) std::abort();
        auto* made = new std::string(name);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzTempFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

// A property the harness checks; a violation is a finding, reported as a crash.
#define FUZZ_CHECK(condition)               \
    do {                                    \
        if (!(condition)) __builtin_trap(); \
    } while (0)
