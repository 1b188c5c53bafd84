// What a downloaded version file must pass before it is believed: its keys, and (with a
// file signed by the publisher's command with this build's demo key) its signature, serial
// and expiry, checked with each build's own crypto.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "update/hex_bytes.h"
#include "update/sha256.h"
#include "update/signed_version_file.h"
#include "update/update_keys.h"
#include "update/utc_time.h"

#ifdef ZEM_HAVE_SIGNED_FIXTURE
#include "signed_fixture.h"
#endif

namespace {

const std::string kGood =
    "[version]\r\ncurrentversion=3.0.0.1\r\nupgraderange=2990-3005\r\nserial=7\r\n"
    "expires=2099-03-01T00:00:00Z\r\nsha256="
    "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08\r\n"
    "size=4\r\n";

// Changes the first occurrence only. A piece that is not found fails the test and returns the text
// unedited, so a case whose edit no longer matches kGood is reported instead of quietly testing
// the good file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(SignedVersionFileTest, KeysOfAGoodFile) {
    VersionFileFacts facts;
    ASSERT_EQ(UpdateRefusal::None, ReadVersionFileKeys(kGood, facts));
    EXPECT_EQ(L"3.0.0.1", facts.currentVersion);
    EXPECT_EQ(L"2990-3005", facts.upgradeRange);
    EXPECT_EQ(7u, facts.serial);
    EXPECT_EQ(L"2099-03-01T00:00:00Z", facts.expiresText);
    EXPECT_EQ("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", facts.sha256);
    EXPECT_TRUE(facts.hasSize);
    EXPECT_EQ(4u, facts.size);
}

TEST(SignedVersionFileTest, MissingMalformedOrRepeatedKeysRefuseTheFile) {
    struct Case {
        const char* name;
        std::string text;
        UpdateRefusal refusal;
    };
    const UpdateRefusal keys = UpdateRefusal::VersionFileKeys, none = UpdateRefusal::None;
    const Case cases[] = {
        {"no serial", Replaced(kGood, "serial=7\r\n", ""), keys},
        {"serial not a number", Replaced(kGood, "serial=7", "serial=7a"), keys},
        {"negative serial", Replaced(kGood, "serial=7", "serial=-7"), keys},
        {"serial too long", Replaced(kGood, "serial=7", "serial=1234567890123456789"), keys},
        {"no expiry", Replaced(kGood, "expires=2099-03-01T00:00:00Z\r\n", ""), keys},
        {"expiry without a zone", Replaced(kGood, "00:00:00Z", "00:00:00"), keys},
        {"no version", Replaced(kGood, "currentversion=3.0.0.1\r\n", ""), keys},
        {"empty version", Replaced(kGood, "currentversion=3.0.0.1", "currentversion="), keys},
        {"digest too short", Replaced(kGood, "A08\r\n", "A0\r\n"), keys},
        {"digest not hex", Replaced(kGood, "A08\r\n", "A0G\r\n"), keys},
        {"size zero", Replaced(kGood, "size=4", "size=0"), keys},
        {"size not a number", Replaced(kGood, "size=4", "size=4k"), keys},
        {"version twice", kGood + "currentversion=9.0.0.0\r\n", keys},
        {"serial twice in another case", kGood + "SERIAL=999\r\n", keys},
        {"section twice", kGood + "[version]\r\ncurrentversion=9.0.0.0\r\n", keys},
        {"section twice with blanks", kGood + "[ Version ]\r\nsize=9\r\n", keys},
        {"a NUL inside", Replaced(kGood, "upgraderange=", std::string("upgraderange=\0", 14)),
         keys},
        {"no digest", Replaced(kGood, "sha256=", "x-sha256="), keys},
        {"an empty digest",
         Replaced(kGood, "sha256=9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08",
                  "sha256="),
         keys},
        {"no size", Replaced(kGood, "size=4\r\n", ""), none},
        {"an unknown key", kGood + "notes=fixes\r\n", none},
        {"the same key in another section", kGood + "[other]\r\nserial=1\r\n", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VersionFileFacts facts;
        EXPECT_EQ(static_cast<int>(c.refusal),
                  static_cast<int>(ReadVersionFileKeys(c.text, facts)));
    }
}

#ifdef ZEM_HAVE_SIGNED_FIXTURE

// Returns raw bytes in a string, which may hold NULs. A decoding error is recorded as a test
// failure, and the caller still gets whatever was decoded.
std::string FromHex(const char* hex) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(DecodeHex(hex, bytes));
    return std::string(bytes.begin(), bytes.end());
}

TEST(SignedVersionFileTest, SignatureSerialAndExpiryOfASignedFile) {
    const std::string file = FromHex(ZEM_SIGNED_VERSION_FILE_HEX);
    const std::string signature = FromHex(ZEM_SIGNED_VERSION_FILE_SIG_HEX);
    ASSERT_EQ(kGood, file);
    std::int64_t now = 0, expiry = 0;
    ASSERT_TRUE(ParseUtcTimestamp(L"2099-01-01T00:00:00Z", now));
    ASSERT_TRUE(ParseUtcTimestamp(L"2099-03-01T00:00:00Z", expiry));
    unsigned char digest[kSha256Bytes];
    ASSERT_TRUE(
        Sha256OfBytes(reinterpret_cast<const unsigned char*>(file.data()), file.size(), digest));
    const std::string fileSha = EncodeHex(digest, sizeof digest);
    const std::int64_t maxLifetime = kVersionFileMaxLifetimeSeconds;
    const AcceptedSerial none;
    // The generator of P-256: a valid key, but not the publisher's.
    const std::string otherKey =
        "046b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296"
        "4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5";
    struct Case {
        const char* name;
        std::string file, signature, key;
        AcceptedSerial last;
        std::int64_t now;
        UpdateRefusal refusal;
    };
    std::string flipped = file;
    flipped[flipped.find("3.0.0.1") + 6] = '9';
    std::string badSignature = signature;
    badSignature[badSignature.size() - 1] ^= 1;
    const Case cases[] = {
        {"accepted", file, signature, kVersionFilePublicKeyHex, none, now, UpdateRefusal::None},
        {"the same serial on the same file",
         file,
         signature,
         kVersionFilePublicKeyHex,
         {7, fileSha},
         now,
         UpdateRefusal::None},
        {"the same serial on another file",
         file,
         signature,
         kVersionFilePublicKeyHex,
         {7, std::string(64, 'a')},
         now,
         UpdateRefusal::SerialReused},
        {"the same serial, its file not recorded",
         file,
         signature,
         kVersionFilePublicKeyHex,
         {7, ""},
         now,
         UpdateRefusal::SerialReused},
        {"a higher serial than the last",
         file,
         signature,
         kVersionFilePublicKeyHex,
         {6, std::string(64, 'a')},
         now,
         UpdateRefusal::None},
        {"a serial below the last",
         file,
         signature,
         kVersionFilePublicKeyHex,
         {8, fileSha},
         now,
         UpdateRefusal::SerialRollback},
        {"expires 90 days ahead", file, signature, kVersionFilePublicKeyHex, none,
         expiry - maxLifetime, UpdateRefusal::None},
        {"expires 90 days and a second ahead", file, signature, kVersionFilePublicKeyHex, none,
         expiry - maxLifetime - 1, UpdateRefusal::ExpiryTooFar},
        {"a clock at 1970", file, signature, kVersionFilePublicKeyHex, none, 0,
         UpdateRefusal::ClockBeforeBuild},
        {"a clock a second before the build's day", file, signature, kVersionFilePublicKeyHex, none,
         kBuildDayUtcSeconds - 1, UpdateRefusal::ClockBeforeBuild},
        {"expired a second ago", file, signature, kVersionFilePublicKeyHex, none, expiry + 1,
         UpdateRefusal::Expired},
        {"expires this second", file, signature, kVersionFilePublicKeyHex, none, expiry,
         UpdateRefusal::Expired},
        {"one character changed", flipped, signature, kVersionFilePublicKeyHex, none, now,
         UpdateRefusal::VersionFileSignature},
        {"a line added", file + "size=5\r\n", signature, kVersionFilePublicKeyHex, none, now,
         UpdateRefusal::VersionFileSignature},
        {"a bit of the signature changed", file, badSignature, kVersionFilePublicKeyHex, none, now,
         UpdateRefusal::VersionFileSignature},
        {"signature cut short", file, signature.substr(0, signature.size() - 1),
         kVersionFilePublicKeyHex, none, now, UpdateRefusal::VersionFileSignature},
        {"a byte after the signature", file, signature + '\0', kVersionFilePublicKeyHex, none, now,
         UpdateRefusal::VersionFileSignature},
        {"no signature", file, "", kVersionFilePublicKeyHex, none, now,
         UpdateRefusal::VersionFileSignature},
        {"another key", file, signature, otherKey, none, now, UpdateRefusal::VersionFileSignature},
        {"a malformed key", file, signature, "04abcd", none, now,
         UpdateRefusal::VersionFileSignature},
        {"over 64 KB", file + std::string(64 * 1024, ';'), signature, kVersionFilePublicKeyHex,
         none, now, UpdateRefusal::VersionFileTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VersionFileFacts facts;
        EXPECT_EQ(
            static_cast<int>(c.refusal),
            static_cast<int>(CheckVersionFile(c.file, c.signature, c.key, c.last, c.now, facts)));
        if (c.refusal == UpdateRefusal::Expired) {
            EXPECT_EQ(L"2099-03-01T00:00:00Z", facts.expiresText);
        }
    }
}

#else

// Keeps the same test name as the branch above, so the test shows up as skipped in such a build
// instead of vanishing from the list.
TEST(SignedVersionFileTest, SignatureSerialAndExpiryOfASignedFile) {
    GTEST_SKIP() << "this build trusts a release key: no signed fixture can be made here";
}

#endif

}  // namespace
