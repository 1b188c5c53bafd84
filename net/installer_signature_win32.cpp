// Authenticode: the file's embedded signature must verify up to a trusted root and the
// signing certificate must name the launcher's publisher.
#include <string>

#include "net/installer_signature.h"
#include "platform/win32.h"
#include "settings/endpoints.h"

#include <wincrypt.h>
#include <wintrust.h>
#include <softpub.h>

namespace {

// The common name of the certificate that signed the file, from a verified trust state.
std::wstring SignerName(HANDLE state) {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(state);
    if (provider == nullptr) return L"";
    CRYPT_PROVIDER_SGNR* signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
    if (signer == nullptr || signer->csCertChain == 0 || signer->pasCertChain == nullptr ||
        signer->pasCertChain[0].pCert == nullptr)
        return L"";
    PCCERT_CONTEXT certificate = signer->pasCertChain[0].pCert;
    char commonName[] = szOID_COMMON_NAME;
    wchar_t name[512] = {};
    const DWORD length = CertGetNameStringW(certificate, CERT_NAME_ATTR_TYPE, 0, commonName,
                                            name, static_cast<DWORD>(sizeof(name) / sizeof(name[0])));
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
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwProvFlags = WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;

    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // Trust alone is not enough: anyone's valid signature would pass.
    const bool trusted = status == ERROR_SUCCESS && SignerName(data.hWVTStateData) == kInstallerPublisher;

    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return trusted;
}
