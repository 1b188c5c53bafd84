// The version file's texts and rules: dotted versions and the list of client versions an
// upgrade is for, the signed file's key rules, its whole check against a key nobody holds the
// private half of, and the strict DER reading of a signature.
// Input: current \x01 range \x01 last \x01 version file bytes \x01 signature bytes.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "update/ecdsa_der_signature.h"
#include "update/signed_version_file.h"
#include "update/version_compare.h"
#include "update/version_file.h"

namespace {

// A P-256 public key made for this harness; its private key was thrown away, so no input can
// carry a signature that verifies.
const char kUnsignableKey[] =
    "04d54a0228027d79a6c27e0d41e2e5e4807db8350a60a6f6ac4c44f248cde00526c747e416bf25936ad3659fe957bd"
    "4939aa80bdaa9bec87019747500e98eed9e0";

// The strict DER form of r and s (32 bytes each): the one encoding the decoder accepts.
std::string EncodeDer(const unsigned char rs[64]) {
    std::string out;
    for (int half = 0; half < 2; ++half) {
        const unsigned char* n = rs + 32 * half;
        int first = 0;
        while (first < 31 && n[first] == 0) ++first;
        std::string integer(reinterpret_cast<const char*>(n + first),
                            static_cast<std::size_t>(32 - first));
        if (static_cast<unsigned char>(integer[0]) & 0x80) integer.insert(integer.begin(), '\0');
        out += '\x02';
        out += static_cast<char>(integer.size());
        out += integer;
    }
    return std::string("\x30", 1) + static_cast<char>(out.size()) + out;
}

void CheckVersionTexts(const std::wstring& current, const std::wstring& range,
                       const std::wstring& last) {
    VersionNumber(current);
    VersionNumber(last);
    IsInUpgradeRange(range);
    const bool offer = ShouldOfferUpgrade(current, range, last);
    // Never an upgrade to a version that is not above the running one and the one last handed
    // over, compared part by part.
    if (offer) {
        std::vector<std::uint32_t> offered, running, recorded;
        FUZZ_CHECK(ParseDottedVersion(current, offered));
        FUZZ_CHECK(ParseDottedVersion(kClientDottedVersion, running));
        FUZZ_CHECK(CompareVersionParts(offered, running) > 0);
        if (ParseDottedVersion(last, recorded))
            FUZZ_CHECK(CompareVersionParts(offered, recorded) > 0);
    }
}

void CheckVersionFileRules(const std::string& bytes, const std::string& signature) {
    VersionFileFacts facts;
    if (ReadVersionFileKeys(bytes, facts) == UpdateRefusal::None) {
        FUZZ_CHECK(!facts.currentVersion.empty());
        FUZZ_CHECK(facts.sha256.empty() || facts.sha256.size() == 64);
        for (char c : facts.sha256) FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
        FUZZ_CHECK(!facts.hasSize || facts.size > 0);
        // A second "version" section makes two readings possible: refused.
        VersionFileFacts twice;
        FUZZ_CHECK(ReadVersionFileKeys(bytes + "\n[version]\n", twice) ==
                   UpdateRefusal::VersionFileKeys);
    }
    // The signature is checked first, over the exact bytes: nothing the input holds passes it.
    const UpdateRefusal verdict =
        CheckVersionFile(bytes, signature, kUnsignableKey, AcceptedSerial{}, 0, facts);
    FUZZ_CHECK(verdict == UpdateRefusal::VersionFileSignature ||
               verdict == UpdateRefusal::VersionFileTooLarge);
}

void CheckDer(const std::string& signature) {
    unsigned char rs[64];
    std::memset(rs, 0xAA, sizeof rs);
    if (DecodeEcdsaDerSignature(reinterpret_cast<const unsigned char*>(signature.data()),
                                signature.size(), rs)) {
        // Strict DER has one encoding per value: what was accepted is exactly that encoding.
        FUZZ_CHECK(EncodeDer(rs) == signature);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    const auto parts = SplitInput(data, size, 5);
    CheckVersionTexts(Utf8ToWide(parts[0]), Utf8ToWide(parts[1]), Utf8ToWide(parts[2]));
    CheckVersionFileRules(parts[3], parts[4]);
    CheckDer(parts[4]);
    return 0;
}
