// The installer's signature travels beside it: the same address + ".sig" holds the 64 raw
// bytes of an Ed25519 signature over the whole file, made with the publisher's key whose
// public half is built into the launcher.
#include <fstream>
#include <string>

#include "net/download_file.h"
#include "net/download_task.h"
#include "net/perform_request.h"
#include "net/worker_stop.h"
#include "settings/endpoints.h"
#include "settings/helpers.h"
#include "update/ed25519_verify.h"
#include "update/installer_signature.h"

namespace {

constexpr std::size_t kSignatureBytes = 64;

// Fetches the signature next to the installer; false when there is none of the right size.
bool FetchSignature(const std::wstring& url, const std::wstring& path,
                    unsigned char signature[kSignatureBytes]) {
    DownloadTask task;
    task.url = url + L".sig";
    task.targetPath = path + L".sig";
    // A longer answer is no signature: refused before a byte of it is written.
    task.maxBytes = kSignatureBytes;
    // The request runs on the worker that finished the installer: stopping the pool must
    // end it too, so it takes that worker's stop flag.
    CStopFlag ownStop;
    CStopFlag* workerStop = CurrentWorkerStopFlag();
    const bool fetched = PerformRequest(task, workerStop ? *workerStop : ownStop) == HttpResult::Ok;
    bool ok = false;
    std::string narrow;
    if (fetched && ToNarrow(task.targetPath.c_str(), narrow)) {
        std::ifstream in(narrow, std::ios::binary);
        in.read(reinterpret_cast<char*>(signature), kSignatureBytes);
        // Exactly 64 bytes: a longer file is not a signature either.
        ok = in.gcount() == static_cast<std::streamsize>(kSignatureBytes) && in.peek() == EOF;
    }
    DeleteDownloadedFile(task.targetPath);
    return ok;
}

}  // namespace

bool VerifyInstallerSignature(const std::wstring& url, const std::wstring& path) {
    unsigned char signature[kSignatureBytes];
    if (!FetchSignature(url, path, signature)) return false;
    return VerifyEd25519File(path, signature, kSignatureBytes, kUpdatePublicKeyHex);
}
