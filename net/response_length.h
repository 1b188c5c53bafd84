// The length a response announces, judged from its raw header values the same way in both
// builds, so that a lying server gets the same answer whatever client library reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class LengthVerdict {
    Known,    // one length, usable
    Missing,  // no Content-Length header
    Invalid,  // not a decimal number that fits 32 bits, differing values, or a length
              // together with a transfer coding (the framing is ambiguous)
};

// contentLengths: every Content-Length value of the response, as received;
// transferEncodings: every Transfer-Encoding value.
LengthVerdict JudgeContentLength(const std::vector<std::string>& contentLengths,
                                 const std::vector<std::string>& transferEncodings,
                                 std::uint32_t& length);
