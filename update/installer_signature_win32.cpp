// Authenticode: the file's embedded signature must verify up to a trusted root, and the
// signing certificate must name the launcher's publisher and be the very certificate the
// launcher was built to trust.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "settings/endpoints.h"
#include "update/hex_bytes.h"
#include "update/installer_signature.h"
#include "update/sha256.h"
#include "update/update_keys.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

namespace {

// The certificate that signed the file, from a verified trust state.
PCCERT_CONTEXT SignerCertificate(HANDLE state) {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(state);
    if (provider == nullptr) return nullptr;
    CRYPT_PROVIDER_SGNR* signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
    if (signer == nullptr || signer->csCertChain == 0 || signer->pasCertChain == nullptr)
        return nullptr;
    return signer->pasCertChain[0].pCert;
}

// The SHA-256 of the certificate's encoding equals one of those the launcher was built with.
// A name alone is a weak pin: anyone can make a certificate that carries it.
bool IsPinnedCertificate(PCCERT_CONTEXT certificate) {
    unsigned char digest[kSha256Bytes];
    if (certificate == nullptr || certificate->pbCertEncoded == nullptr ||
        !Sha256OfBytes(certificate->pbCertEncoded, certificate->cbCertEncoded, digest))
        return false;
    const std::string pins = kInstallerCertSha256;
    for (std::size_t at = 0; at <= pins.size();) {
        std::size_t end = pins.find(',', at);
        if (end == std::string::npos) end = pins.size();
        std::vector<unsigned char> pinned;
        if (DecodeHex(pins.substr(at, end - at), pinned) && pinned.size() == kSha256Bytes &&
            std::equal(pinned.begin(), pinned.end(), digest))
            return true;
        at = end + 1;
    }
    return false;
}

// The common name of the certificate.
std::wstring SignerName(PCCERT_CONTEXT certificate) {
    if (certificate == nullptr) return L"";
    char commonName[] = szOID_COMMON_NAME;
    wchar_t name[512] = {};
    const DWORD length = CertGetNameStringW(certificate, CERT_NAME_ATTR_TYPE, 0, commonName, name,
                                            static_cast<DWORD>(sizeof(name) / sizeof(name[0])));
    return length > 1 ? std::wstring(name) : std::wstring();
}

}  // namespace

bool VerifyInstallerSignature(const std::wstring& /*url*/, const std::wstring& path) {
    WINTRUST_FILE_INFO file = {};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = path.c_str();

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    WINTRUST_DATA data = {};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    // Revocation from what the system already holds, never fetched: the signer is pinned by
    // its digest (a revoked certificate is replaced by a launcher with a new pin), and an online
    // check fails every upgrade, after network time-outs, for a player offline or behind a
    // firewall.
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwProvFlags = WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT | WTD_CACHE_ONLY_URL_RETRIEVAL;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;

    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // Trust alone is not enough: anyone's valid signature would pass.
    PCCERT_CONTEXT signer =
        status == ERROR_SUCCESS ? SignerCertificate(data.hWVTStateData) : nullptr;
    const bool trusted = signer != nullptr && SignerName(signer) == kInstallerPublisher &&
                         IsPinnedCertificate(signer);

    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return trusted;
}
