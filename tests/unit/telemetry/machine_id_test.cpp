#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "telemetry/machine_id.h"
#include "telemetry/md5_digest.h"

namespace {

constexpr const wchar_t* kCpu = L"000306A9-00100800-7FBAE3FF-BFEBFBFF";
constexpr const wchar_t* kDisk = L"WD-WCAV12345";
constexpr const wchar_t* kMac = L"001B21AABBCC";

std::wstring Assembled(const wchar_t* cpu, const wchar_t* disk, const wchar_t* mac) {
    wchar_t out[kFingerprintChars] = {};
    AssembleFingerprint(cpu, disk, mac, out);
    return out;
}

bool IsMachineIdText(const std::wstring& id) {
    if (id.size() != 32) return false;
    for (wchar_t c : id)
        if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'))) return false;
    return true;
}

TEST(Md5Digest, MatchesTheRfcTestSuite) {
    const struct {
        const char* text;
        const char* digest;
    } vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& v : vectors) {
        unsigned char digest[16];
        ASSERT_TRUE(Md5Digest(v.text, std::strlen(v.text), digest)) << v.text;
        char hex[33] = {};
        for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        EXPECT_STREQ(hex, v.digest) << v.text;
    }
}

TEST(MachineFingerprint, JoinsThePresentPartsWithoutSeparators) {
    const struct {
        const wchar_t* cpu;
        const wchar_t* disk;
        const wchar_t* mac;
        std::wstring text;
        const wchar_t* id;
    } cases[] = {
        {nullptr, nullptr, nullptr, L"", L"d41d8cd98f00b204e9800998ecf8427e"},
        {kCpu, nullptr, nullptr, kCpu, L"0f433d4b1940b7417c784d1891bffd70"},
        {nullptr, kDisk, nullptr, kDisk, L"82d6634cb5da639e254315c2bdbdce26"},
        {nullptr, nullptr, kMac, kMac, L"76c275051193d084f045244198609471"},
        {kCpu, kDisk, kMac, std::wstring(kCpu) + kDisk + kMac, L"8b0c978ad5012d03f8e6eff0ab5ba7c7"},
    };
    for (const auto& c : cases) {
        const std::wstring text = Assembled(c.cpu, c.disk, c.mac);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(MachineIdFromFingerprint(text.c_str()), c.id) << text.size();
    }
    // An empty disk serial (a drive that reported a blank one) adds nothing.
    EXPECT_EQ(Assembled(kCpu, L"", kMac), std::wstring(kCpu) + kMac);
}

TEST(MachineFingerprint, LongestPartsFitTheBuffer) {
    const std::wstring disk(63, L'D');
    const std::wstring text = Assembled(kCpu, disk.c_str(), kMac);
    EXPECT_EQ(text.size(), 110u);
    EXPECT_EQ(text.substr(35, 63), disk);
}

TEST(MachineId, RealMachineGivesAStableIdentifier) {
    const std::wstring first = GetMachineId();
    EXPECT_TRUE(IsMachineIdText(first)) << std::string(first.begin(), first.end());
    EXPECT_EQ(GetMachineId(), first);
    wchar_t fingerprint[kFingerprintChars] = {};
    BuildMachineFingerprint(fingerprint);
    EXPECT_EQ(MachineIdFromFingerprint(fingerprint), first);
    std::printf("fingerprint length on this machine: %zu\n", std::wcslen(fingerprint));
}

}  // namespace
