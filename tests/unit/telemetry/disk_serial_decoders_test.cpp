#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "telemetry/disk_serial_decoders.h"

namespace {

struct AtaCase {
    const char* what;
    std::vector<std::uint16_t> words;  // padded with spaces to ten
    std::wstring expected;
};

TEST(AtaSerialToText, DecodesWordsHighByteFirst) {
    const std::vector<AtaCase> cases = {
        {"high byte then low byte", {0x3158}, L"1X"},
        {"spaces dropped anywhere", {0x2057, 0x4420, 0x2D20}, L"WD-"},
        {"only spaces", {}, L""},
        {"zero word ends the text", {0x4142, 0x0000, 0x4344}, L"AB"},
        {"zero low byte ends the text", {0x4100, 0x4243}, L"A"},
        {"sign extension", {0x80FF}, std::wstring{wchar_t(0xFF80), wchar_t(0xFFFF)}},
        {"all twenty characters",
         {0x5744, 0x2D57, 0x4341, 0x5631, 0x3233, 0x3435, 0x3637, 0x3839, 0x3031, 0x3233},
         L"WD-WCAV1234567890123"},
    };
    for (const AtaCase& c : cases) {
        std::uint16_t words[10];
        for (int i = 0; i < 10; ++i)
            words[i] = i < static_cast<int>(c.words.size()) ? c.words[i] : 0x2020;
        EXPECT_EQ(AtaSerialToText(words), c.expected) << c.what;
    }
}

TEST(IdentifyBlockSerial, ReadsLittleEndianWordsTenToNineteen) {
    unsigned char identify[512] = {};
    for (int i = 0; i < 10; ++i) {  // words of "Z1" followed by spaces
        identify[20 + 2 * i] = i == 0 ? '1' : ' ';
        identify[21 + 2 * i] = i == 0 ? 'Z' : ' ';
    }
    identify[18] = identify[19] = 'Q';  // word 9 is not part of the serial
    identify[40] = identify[41] = 'Q';  // nor is word 20
    EXPECT_EQ(IdentifyBlockSerial(identify), L"Z1");
}

TEST(KernelIdentitySerial, GivesTheTextTheRawIdentifyDataGives) {
    const char* serials[] = {"WD-WCAV12345678     ", "     S1ZNNEAD123456X",
                             "Z1\0\0                "};
    for (const char* serial : serials) {
        unsigned char raw[512] = {}, kernel[512] = {};
        for (int i = 0; i < 20; ++i) {
            kernel[20 + i] = static_cast<unsigned char>(serial[i]);
            // The raw data as the drive sends it: little-endian words, first character high.
            raw[20 + (i ^ 1)] = static_cast<unsigned char>(serial[i]);
        }
        EXPECT_EQ(KernelIdentitySerial(kernel), IdentifyBlockSerial(raw)) << serial;
    }
    unsigned char kernel[512] = {};
    const char text[] = "WD-WCAV12345678     ";
    for (int i = 0; i < 20; ++i) kernel[20 + i] = static_cast<unsigned char>(text[i]);
    EXPECT_EQ(KernelIdentitySerial(kernel), L"WD-WCAV12345678");
}

TEST(HexSerialToText, ReadsByteSwappedHexGroups) {
    const struct {
        std::string text;
        std::wstring expected;
    } cases[] = {
        {"", L""},
        {"3257", L"W2"},  // pairs 0x32 0x57: the second pair comes first
        {"6a6b", L"kj"},  // lower-case digits count
        {"3G57", L"W0"},  // a non-hex character counts as 0
        {"0041", L"A"},   // a zero byte is left out
        {"2020", L""},    // so are spaces
        {"41", L"A"},     // short last group: the missing pair is 0
        {"415", L"PA"},   // a lone digit pairs with an absent one
        {"80FF", std::wstring{wchar_t(0xFFFF), wchar_t(0xFF80)}},
        {"S3EV", std::wstring{wchar_t(0xFFE0), wchar_t(0x0003)}},  // plain text decoded anyway
    };
    for (const auto& c : cases) EXPECT_EQ(HexSerialToText(c.text), c.expected) << c.text;
}

TEST(MediaSerialToText, TakesEveryFourthByte) {
    EXPECT_EQ(MediaSerialToText("ABCDEFGHI"), L"AEI");
    EXPECT_EQ(MediaSerialToText(" xyzQ"), L"Q");
    EXPECT_EQ(MediaSerialToText("\xC1"), std::wstring(1, wchar_t(0xFFC1)));
    EXPECT_EQ(MediaSerialToText(""), L"");
}

TEST(SerialDecoders, CutAtSixtyThreeCharacters) {
    std::string hex;
    for (int i = 0; i < 64; ++i) hex += "4142";  // 128 characters when decoded
    EXPECT_EQ(HexSerialToText(hex).size(), 63u);
    EXPECT_EQ(HexSerialToText(hex).substr(0, 4), L"BABA");
    EXPECT_EQ(MediaSerialToText(std::string(300, 'Z')), std::wstring(63, L'Z'));
}

TEST(IsAcceptableSerialText, NeedsAnAsciiLetterOrDigitFirst) {
    EXPECT_TRUE(IsAcceptableSerialText(L"W2"));
    EXPECT_TRUE(IsAcceptableSerialText(L"0"));
    EXPECT_TRUE(IsAcceptableSerialText(L"z-"));
    EXPECT_FALSE(IsAcceptableSerialText(L""));
    EXPECT_FALSE(IsAcceptableSerialText(L"-1"));
    EXPECT_FALSE(IsAcceptableSerialText(std::wstring(1, wchar_t(0xFF41))));
    EXPECT_FALSE(IsAcceptableSerialText(std::wstring(1, wchar_t(0xC0))));
}

}  // namespace
