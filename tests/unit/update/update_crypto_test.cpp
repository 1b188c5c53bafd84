// The platform crypto under the update checks: SHA-256 and the DER form of ECDSA signatures
// that the Windows build turns into CNG's fixed-width form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/data_dir.h"
#include "tests/unit/update/update_test_module.h"
#include "update/ecdsa_der_signature.h"
#include "update/hex_bytes.h"
#include "update/sha256.h"

namespace {

// EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void. Bad
// hex marks the test failed, and the caller goes on with whatever bytes holds.
std::vector<unsigned char> Bytes(const std::string& hex) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(DecodeHex(hex, bytes)) << hex;
    return bytes;
}

std::string Digest(const std::string& text) {
    unsigned char digest[kSha256Bytes];
    EXPECT_TRUE(
        Sha256OfBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest));
    return EncodeHex(digest, sizeof digest);
}

TEST(UpdateCryptoTest, Sha256OfKnownTexts) {
    EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", Digest(""));
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", Digest("abc"));
}

// A suite name of its own: gtest does not let TEST and TEST_F share one, and only the file test
// needs the launcher fixture.
class UpdateFileDigestTest : public CUpdateTestModule {};

TEST_F(UpdateFileDigestTest, FileDigestIsTheDigestOfItsBytesAcrossBlocks) {
    // Longer than one read block, and not a multiple of it.
    std::string text;
    // Six fixed characters a line give 30000 bytes and the digits 18890 more, 48890 in all, which
    // no power of two above 2 divides.
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
    const std::wstring path = GetUpgradeDir() + L"digest.bin";
    WriteTextFile(path, text);
    unsigned char digest[kSha256Bytes];
    ASSERT_TRUE(Sha256OfFile(path, digest));
    // The two digests can agree only because WriteTextFile opens the file in binary, so "\n" stays
    // one byte on disk.
    EXPECT_EQ(Digest(text), EncodeHex(digest, sizeof digest));
    EXPECT_FALSE(Sha256OfFile(GetUpgradeDir() + L"missing.bin", digest));
}

TEST(UpdateCryptoTest, OnlyStrictDerSignaturesDecode) {
    const std::string r32(64, '1'), s32(64, '2');
    struct Case {
        const char* name;
        std::string der;
        bool ok;
        std::string rs;  // expected r then s, 64 bytes as hex
    };
    const std::string high = "8" + std::string(63, '0');  // a 32-byte value with its top bit set
    const Case cases[] = {
        {"two full integers",
         "3044"
         "0220" +
             r32 + "0220" + s32,
         true, r32 + s32},
        {"short integers are left-padded",
         "3006"
         "0201"
         "05"
         "0201"
         "07",
         true, std::string(62, '0') + "05" + std::string(62, '0') + "07"},
        {"a leading zero keeps a high value positive",
         "3046"
         "022100" +
             high + "022100" + high,
         true, high + high},
        {"a high value without its zero is negative",
         "3044"
         "0220" +
             high + "0220" + s32,
         false, ""},
        {"a needless leading zero",
         "3007"
         "020200"
         "05"
         "0201"
         "07",
         false, ""},
        {"a value longer than 32 bytes",
         "3046"
         "0221"
         "01" +
             r32 +
             "0221"
             "01" +
             s32,
         false, ""},
        {"an empty integer",
         "3005"
         "0200"
         "0201"
         "07",
         false, ""},
        {"a long-form length",
         "308106"
         "0201"
         "05"
         "0201"
         "07",
         false, ""},
        {"a byte after the sequence",
         "3006"
         "0201"
         "05"
         "0201"
         "07"
         "00",
         false, ""},
        {"a sequence length beyond the data",
         "3007"
         "0201"
         "05"
         "0201"
         "07",
         false, ""},
        {"one integer only",
         "3003"
         "0201"
         "05",
         false, ""},
        {"three integers",
         "3009"
         "0201"
         "05"
         "0201"
         "07"
         "0201"
         "09",
         false, ""},
        {"not a sequence",
         "3106"
         "0201"
         "05"
         "0201"
         "07",
         false, ""},
        {"not integers",
         "3006"
         "0401"
         "05"
         "0401"
         "07",
         false, ""},
        {"nothing", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> der = Bytes(c.der);
        unsigned char rs[64] = {};
        const bool ok = DecodeEcdsaDerSignature(der.data(), der.size(), rs);
        EXPECT_EQ(c.ok, ok);
        if (c.ok && ok) {
            EXPECT_EQ(c.rs, EncodeHex(rs, sizeof rs));
        }
    }
}

}  // namespace
