/*
 * Turns the raw bytes of a version file into either a reason for refusal or a filled set of facts.
 * CheckVersionFile verifies the signature first, then has ReadVersionFileKeys parse the text, and
 * last weighs the serial and the dates against the accepted serial and the clock its caller passes
 * in. No state is kept between calls, so recording an accepted serial is left to the caller.
 */
#include "update/signed_version_file.h"

#include <cwctype>
#include <optional>
#include <vector>

#include "settings/helpers.h"
#include "settings/ini_text.h"
#include "update/ecdsa_p256_verify.h"
#include "update/hex_bytes.h"
#include "update/sha256.h"
#include "update/utc_time.h"

namespace {

constexpr const wchar_t* kSection = L"version";
// Values are read into buffers of this size by the settings store as well.
constexpr std::size_t kValueCapacity = 260;
// The keys HasRepeats counts. A key that is read below but not listed here could appear twice
// unnoticed.
const wchar_t* const kKeys[] = {L"currentversion", L"upgraderange", L"serial",
                                L"expires",        L"sha256",       L"size"};

std::wstring Trimmed(const std::wstring& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::iswspace(text[begin])) ++begin;
    while (end > begin && std::iswspace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool SameNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

// True when the "version" section or one of its known keys appears more than once.
bool HasRepeats(const std::wstring& text) {
    std::vector<int> seen(std::size(kKeys), 0);
    int sections = 0;
    bool inVersion = false;
    std::size_t at = 0;
    // The <= allows a last pass over an empty line at the end of the text; end + 1 then lies past
    // the size and stops the loop. A "\r\n" pair gives one extra empty line, which matches
    // nothing.
    while (at <= text.size()) {
        std::size_t end = text.find_first_of(L"\r\n", at);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring line = Trimmed(text.substr(at, end - at));
        at = end + 1;
        if (!line.empty() && line.front() == L'[') {
            const std::size_t close = line.find(L']');
            // Without a closing bracket the rest of the line is the name, so "[version" counts as
            // the section too.
            const std::wstring name = Trimmed(
                line.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
            inVersion = SameNoCase(name, kSection);
            if (inVersion && ++sections > 1) return true;
            continue;
        }
        const std::size_t equals = line.find(L'=');
        if (!inVersion || equals == std::wstring::npos) continue;
        const std::wstring key = Trimmed(line.substr(0, equals));
        for (std::size_t k = 0; k < std::size(kKeys); ++k)
            if (SameNoCase(key, kKeys[k]) && ++seen[k] > 1) return true;
    }
    return false;
}

// An absent key stays nullopt, so that ReadVersionFileKeys can tell it from an empty value.
std::optional<std::wstring> Value(const std::wstring& text, const wchar_t* key) {
    std::optional<std::wstring> stored = FindIniValue(text, kSection, key);
    if (!stored) return std::nullopt;
    return CopyIniValue(*stored, kValueCapacity);
}

// Brings the digits to lower case, because AcceptInstallerDownload compares them with EncodeHex's
// text by plain equality. After a false return hex may hold the digits read so far.
bool ParseSha256(const std::wstring& text, std::string& hex) {
    if (text.size() != 64) return false;
    hex.clear();
    for (wchar_t c : text) {
        const wchar_t lower = static_cast<wchar_t>(std::towlower(c));
        if (!((lower >= L'0' && lower <= L'9') || (lower >= L'a' && lower <= L'f'))) return false;
        hex += static_cast<char>(lower);
    }
    return true;
}

}  // namespace

UpdateRefusal ReadVersionFileKeys(const std::string& bytes, VersionFileFacts& facts) {
    // Drops what an earlier call left. A refusal further down keeps the fields already parsed, so
    // facts may be used only with None.
    facts = VersionFileFacts();
    std::wstring text;
    // The conversion takes a C string and would stop at a NUL, leaving signed bytes after it
    // unread; such a file is refused whole.
    if (bytes.find('\0') != std::string::npos || !ToWide(bytes.c_str(), text) || HasRepeats(text))
        return UpdateRefusal::VersionFileKeys;
    const std::optional<std::wstring> current = Value(text, L"currentversion");
    const std::optional<std::wstring> serial = Value(text, L"serial");
    const std::optional<std::wstring> expires = Value(text, L"expires");
    if (!current || current->empty() || !serial || !ParseSerial(*serial, facts.serial) ||
        !expires || !ParseUtcTimestamp(*expires, facts.expires))
        return UpdateRefusal::VersionFileKeys;
    facts.currentVersion = *current;
    facts.upgradeRange = Value(text, L"upgraderange").value_or(L"");
    facts.expiresText = *expires;
    const std::optional<std::wstring> sha = Value(text, L"sha256");
    if (!sha || !ParseSha256(*sha, facts.sha256)) return UpdateRefusal::VersionFileKeys;
    if (const std::optional<std::wstring> size = Value(text, L"size")) {
        // Leaving the size out is fine, but a size that is given must be a positive decimal: "0"
        // is refused like "12x".
        if (!ParseSerial(*size, facts.size) || facts.size == 0)
            return UpdateRefusal::VersionFileKeys;
        facts.hasSize = true;
    }
    return UpdateRefusal::None;
}

UpdateRefusal CheckVersionFile(const std::string& bytes, const std::string& signature,
                               const std::string& publicKeyHex, const AcceptedSerial& last,
                               std::int64_t now, VersionFileFacts& facts) {
    facts = VersionFileFacts();
    if (bytes.size() > kVersionFileMaxBytes) return UpdateRefusal::VersionFileTooLarge;
    if (!VerifyEcdsaP256Sha256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                               reinterpret_cast<const unsigned char*>(signature.data()),
                               signature.size(), publicKeyHex))
        return UpdateRefusal::VersionFileSignature;
    const UpdateRefusal keys = ReadVersionFileKeys(bytes, facts);
    if (keys != UpdateRefusal::None) return keys;
    unsigned char digest[kSha256Bytes];
    if (!Sha256OfBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest))
        return UpdateRefusal::VersionFileSignature;
    facts.fileSha256 = EncodeHex(digest, sizeof digest);
    // With 41 accepted last, serial 40 stops here, 41 goes on to the digest comparison and 42 goes
    // straight to the dates.
    if (facts.serial < last.serial) return UpdateRefusal::SerialRollback;
    // The same serial again is the same publication: any other content under it is a
    // second file signed by mistake or by a leaked key, and never believed.
    const bool noneYet = last.serial == 0 && last.fileSha256.empty();
    // noneYet lets a file with serial 0 pass on a first run. A nonzero serial recorded without its
    // digest refuses that same serial, since no file's digest equals the empty text.
    if (facts.serial == last.serial && !noneYet && facts.fileSha256 != last.fileSha256)
        return UpdateRefusal::SerialReused;
    // A clock set back (or one that failed) would make an expired file look current.
    if (now < kBuildDayUtcSeconds) return UpdateRefusal::ClockBeforeBuild;
    // An expiry equal to now has already passed. Below, one exactly 90 days (7,776,000 seconds)
    // ahead is still accepted and one second more is not.
    if (facts.expires <= now) return UpdateRefusal::Expired;
    if (facts.expires - now > kVersionFileMaxLifetimeSeconds) return UpdateRefusal::ExpiryTooFar;
    return UpdateRefusal::None;
}
