// The trust anchors of the update, fixed when the launcher is built (see the ZEM_* cache
// variables): the version file's signing key and the installer signer's certificate.
#pragma once

#include "build_config.h"

// P-256 public key of the version file's detached signature: the uncompressed point as 130
// hex digits.
inline constexpr const char* kVersionFilePublicKeyHex = ZEM_VERSION_FILE_PUBLIC_KEY_HEX;
// SHA-256 (64 hex digits each) of the certificates one of which must have signed the
// installer (Windows): a comma-separated list, so that a renewed certificate can be pinned
// ahead of its first use.
inline constexpr const char* kInstallerCertSha256 = ZEM_INSTALLER_CERT_SHA256;
