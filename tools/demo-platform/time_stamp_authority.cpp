#include "time_stamp_authority.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/ts.h>
#include <openssl/x509.h>

#include <atomic>
#include <cstdio>
#include <memory>

namespace {

// The demo authority's own policy (an arbitrary arc: nothing outside the tests relies on it).
constexpr const char* kPolicy = "1.3.6.1.4.1.4146.2.3.55";

ASN1_INTEGER* NextSerial(TS_RESP_CTX*, void*) {
    static std::atomic<long> serial{1};
    ASN1_INTEGER* value = ASN1_INTEGER_new();
    if (value) ASN1_INTEGER_set(value, serial++);
    return value;
}

}  // namespace

std::string TimeStampReply(const std::string& certPath, const std::string& keyPath,
                           const std::string& query) {
    std::unique_ptr<FILE, decltype(&std::fclose)> certFile(std::fopen(certPath.c_str(), "r"),
                                                           &std::fclose);
    std::unique_ptr<FILE, decltype(&std::fclose)> keyFile(std::fopen(keyPath.c_str(), "r"),
                                                          &std::fclose);
    if (!certFile || !keyFile) return {};
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        PEM_read_X509(certFile.get(), nullptr, nullptr, nullptr), &X509_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_PrivateKey(keyFile.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    std::unique_ptr<TS_RESP_CTX, decltype(&TS_RESP_CTX_free)> ctx(TS_RESP_CTX_new(),
                                                                  &TS_RESP_CTX_free);
    std::unique_ptr<ASN1_OBJECT, decltype(&ASN1_OBJECT_free)> policy(OBJ_txt2obj(kPolicy, 1),
                                                                     &ASN1_OBJECT_free);
    if (!cert || !key || !ctx || !policy ||
        TS_RESP_CTX_set_signer_cert(ctx.get(), cert.get()) != 1 ||
        TS_RESP_CTX_set_signer_key(ctx.get(), key.get()) != 1 ||
        TS_RESP_CTX_set_def_policy(ctx.get(), policy.get()) != 1 ||
        TS_RESP_CTX_set_signer_digest(ctx.get(), EVP_sha256()) != 1)
        return {};
    for (const EVP_MD* md : {EVP_sha1(), EVP_sha256(), EVP_sha384(), EVP_sha512()})
        TS_RESP_CTX_add_md(ctx.get(), md);
    TS_RESP_CTX_set_accuracy(ctx.get(), 1, 0, 0);
    TS_RESP_CTX_set_serial_cb(ctx.get(), &NextSerial, nullptr);
    std::unique_ptr<BIO, decltype(&BIO_free)> in(
        BIO_new_mem_buf(query.data(), static_cast<int>(query.size())), &BIO_free);
    if (!in) return {};
    std::unique_ptr<TS_RESP, decltype(&TS_RESP_free)> reply(
        TS_RESP_create_response(ctx.get(), in.get()), &TS_RESP_free);
    if (!reply) return {};
    const int length = i2d_TS_RESP(reply.get(), nullptr);
    if (length <= 0) return {};
    std::string out(static_cast<std::size_t>(length), '\0');
    unsigned char* at = reinterpret_cast<unsigned char*>(out.data());
    i2d_TS_RESP(reply.get(), &at);
    return out;
}
