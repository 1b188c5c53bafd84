// The decoders of the serial data disks report. The first byte picks the decoder.
#include <cstring>

#include "fuzz_input.h"
#include "telemetry/disk_serial_decoders.h"

// Runs the bytes after the selector through one of four decoders, then holds the resulting text to
// one shared length limit and passes it to the acceptance test.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::wstring text;
    switch (data[0] % 4) {
        case 0: {
            std::uint16_t words[10] = {};
            // Copies at most 20 bytes; shorter input leaves the remaining words zero.
            std::memcpy(words, rest.data(), std::min(rest.size(), sizeof words));
            text = AtaSerialToText(words);
            break;
        }
        case 1:
            text = HexSerialToText(rest);
            break;
        case 2:
            text = MediaSerialToText(rest);
            break;
        // Remainder 3, for example a first byte of 7.
        default: {
            unsigned char block[512] = {};
            std::memcpy(block, rest.data(), std::min(rest.size(), sizeof block));
            text = IdentifyBlockSerial(block);
            break;
        }
    }
    FUZZ_CHECK(text.size() <= kMaxSerialTextChars);
    // The answer is ignored: either is valid, and only the call itself is exercised.
    IsAcceptableSerialText(text);
    return 0;
}
