/*
 * Applies the update rules to downloaded files and acts on the verdict. AcceptVersionFile has the
 * file and its signature judged and records the serial, OfferFromVersionFile hands the installer's
 * digest and size to SetExpectedInstaller, and AcceptInstallerDownload reads them back to judge
 * the installer. The calls must come in that order, since an empty expected digest refuses the
 * installer.
 */
#include "update/update_checks.h"

#include <cstdint>

#include "net/download_file.h"
#include "net/small_download.h"
#include "update/ecdsa_p256_verify.h"
#include "update/expected_installer.h"
#include "update/hex_bytes.h"
#include "update/sha256.h"
#include "update/task_kind.h"
#include "update/update_keys.h"
#include "update/update_records.h"
#include "update/utc_time.h"
#include "update/version_file.h"

namespace {

bool Refuse(UpdateRefusal refusal, const std::wstring& path) {
    DeleteDownloadedFile(path);
    RecordUpdateRefusal(refusal);
    return false;
}

}  // namespace

bool AcceptVersionFile(const DownloadTask& task, VersionFileFacts& facts) {
    std::string bytes, signature;
    if (!ReadSmallFile(task.targetPath, kVersionFileMaxBytes, bytes))
        return Refuse(UpdateRefusal::VersionFileTooLarge, task.targetPath);
    if (!FetchSmallFile(task.url + L".sig", task.targetPath + L".sig", kEcdsaP256MaxSignatureBytes,
                        signature))
        return Refuse(UpdateRefusal::VersionFileSignature, task.targetPath);
    const UpdateRefusal refusal =
        CheckVersionFile(bytes, signature, kVersionFilePublicKeyHex, RecordedAcceptedSerial(),
                         UtcNowSeconds(), facts);
    // An expired file leaves two records, its expiry here and the refusal's word in Refuse. Other
    // refusals leave the stale record as it was.
    if (refusal == UpdateRefusal::Expired) RecordStaleChannel(facts.expiresText);
    if (refusal != UpdateRefusal::None) return Refuse(refusal, task.targetPath);
    // Recorded before any offer is decided, so a lower serial is refused later even if this
    // version is never installed.
    RecordVersionFileSerial(facts.serial, facts.fileSha256);
    RecordStaleChannel(L"");
    return true;
}

bool OfferFromVersionFile(const VersionFileFacts& facts, const std::wstring& last) {
    const UpgradeVerdict verdict = DecideUpgrade(facts.currentVersion, facts.upgradeRange, last);
    if (verdict == UpgradeVerdict::Rollback) RecordUpdateRefusal(UpdateRefusal::VersionRollback);
    // Of the verdicts that end here, only Rollback has left a record.
    if (verdict != UpgradeVerdict::Offer) return false;
    SetExpectedInstaller({facts.sha256, facts.hasSize, facts.size});
    return true;
}

bool AcceptInstallerDownload(const DownloadTask& task) {
    const ExpectedInstaller expected = GetExpectedInstaller();
    // No installer is run without the digest the signed version file names for it.
    if (expected.sha256.empty()) return Refuse(UpdateRefusal::InstallerDigest, task.targetPath);
    unsigned char digest[kSha256Bytes];
    std::uint64_t length = 0;
    // A file that cannot be read or hashed is treated like a wrong digest and deleted as well.
    if (!Sha256OfFile(task.targetPath, digest, &length) ||
        EncodeHex(digest, sizeof digest) != expected.sha256)
        return Refuse(UpdateRefusal::InstallerDigest, task.targetPath);
    // The size is the installer's exact length, not only a cap on the download.
    if (expected.hasSize && length != expected.size)
        return Refuse(UpdateRefusal::InstallerDigest, task.targetPath);
    return true;
}

void NoteFailedUpdateDownload(int kind, const DownloadTask& task) {
    // Failures other than going over the cap leave no record.
    if (!task.overCap) return;
    if (kind == static_cast<int>(TaskKind::VersionFile))
        RecordUpdateRefusal(UpdateRefusal::VersionFileTooLarge);
    if (kind == static_cast<int>(TaskKind::Upgrader))
        RecordUpdateRefusal(UpdateRefusal::InstallerTooLarge);
}
