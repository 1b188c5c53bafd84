// Our Linux store rewrites only the line it changes: bytes it did not touch survive as they
// were, and a settings file reached through a symbolic link is written at the link's target.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "settings/ini_store.h"
#include "settings/utf8_bytes.h"
#include "temp_dir.h"

namespace {

TEST(PosixStoreBytes, UntouchedLinesSurviveByteForByte) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;  // once Common/UID is set to "u"
    };
    // "\xC4\xE3\xBA\xC3" is a GBK value; "\xE6\x8F" a truncated UTF-8 sequence; "\xC0\xAF" an
    // overlong one; "\xED\xA0\x80" an encoded surrogate.
    const Case cases[] = {
        {"gbk value in another key", "[Common]\r\nName=\xC4\xE3\xBA\xC3\r\nUID=old\r\n",
         "[Common]\r\nName=\xC4\xE3\xBA\xC3\r\nUID=u\r\n"},
        {"gbk in another section", "[Other]\nk=\xB2\xE2\xCA\xD4\n[Common]\n",
         "[Other]\nk=\xB2\xE2\xCA\xD4\n[Common]\nUID=u\n"},
        {"truncated and overlong sequences",
         "; \xE6\x8F \xC0\xAF \xED\xA0\x80 \xFF\n[Common]\nUID=1\n",
         "; \xE6\x8F \xC0\xAF \xED\xA0\x80 \xFF\n[Common]\nUID=u\n"},
        {"no final line break", "[Common]\nx=\xA1", "[Common]\nx=\xA1\nUID=u\n"},
    };
    for (const Case& c : cases) {
        CTempDir dir;
        const std::wstring file = dir.File(L"Daskel.ini");
        CTempDir::WriteBytes(file, c.before);
        WriteIniString(L"Common", L"UID", L"u", file);
        EXPECT_EQ(CTempDir::ReadBytes(file), c.after) << c.what;
    }
}

TEST(PosixStoreBytes, MalformedBytesStillReadAsReplacementCharacters) {
    CTempDir dir;
    const std::wstring file = dir.File(L"Daskel.ini");
    CTempDir::WriteBytes(file, "[Common]\nName=a\xC4\xE3z\n");
    EXPECT_EQ(GetIniString(L"Common", L"Name", L"", file), L"a\uFFFD\uFFFDz");
}

TEST(PosixStoreBytes, WrittenTextCannotSmuggleRawBytes) {
    // A caller's lone surrogates are written as "?", as the UTF-8 encoder always did, and never
    // as the raw bytes the lossless reading uses them for.
    CTempDir dir;
    const std::wstring file = dir.File(L"Daskel.ini");
    WriteIniString(L"Common", L"UID", std::wstring(L"a") + wchar_t(0xDCFF) + L"b", file);
    EXPECT_EQ(CTempDir::ReadBytes(file), "[Common]\nUID=a?b\n");
}

TEST(PosixStoreBytes, LosslessDecodingRoundTrips) {
    const std::string samples[] = {"",
                                   "plain",
                                   "\xE6\x8F\x90\xE7\xA4\xBA",
                                   "\x80\xFF\xC3",
                                   "\xF4\x90\x80\x80",
                                   "a\xC3\xA9\xC3",
                                   std::string("\0x\0", 3)};
    for (const std::string& bytes : samples)
        EXPECT_EQ(EncodeUtf8KeepingBytes(DecodeUtf8KeepingBytes(bytes.data(), bytes.size())),
                  bytes);
    const std::string utf8 = "\xC3\xA9";
    EXPECT_EQ(DecodeUtf8KeepingBytes(utf8.data(), utf8.size()), L"\u00E9");
}

TEST(PosixStoreBytes, SymbolicLinkIsWrittenThroughAndKept) {
    CTempDir dir;
    std::filesystem::create_directories(dir.Path() / "real");
    const std::filesystem::path target = dir.Path() / "real" / "settings.ini";
    const std::filesystem::path link = dir.Path() / "Daskel.ini";
    CTempDir::WriteBytes(target.wstring(), "[Common]\nRunCount=1\n");
    std::filesystem::create_symlink("real/settings.ini", link);

    WriteIniString(L"Common", L"RunCount", L"2", link.wstring());
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
    EXPECT_EQ(CTempDir::ReadBytes(target.wstring()), "[Common]\nRunCount=2\n");
    EXPECT_EQ(GetIniInt(L"Common", L"RunCount", 0, link.wstring()), 2);
    // No temporary or lock file is left next to the link.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_TRUE(entry.path() == link || entry.path() == dir.Path() / "real") << entry.path();
}

TEST(PosixStoreBytes, DanglingLinkIsRefusedAndKept) {
    CTempDir dir;
    const std::filesystem::path link = dir.Path() / "Daskel.ini";
    std::filesystem::create_symlink("missing/settings.ini", link);
    WriteIniString(L"Common", L"RunCount", L"2", link.wstring());
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
}

}  // namespace
