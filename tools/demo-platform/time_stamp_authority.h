// An RFC 3161 time-stamp authority for the tests, as a release's signing uses one
// (osslsigncode -ts): the reply to a DER time-stamp query, signed with a certificate made for
// time stamping. The same service "openssl ts -reply" gives, through OpenSSL's library.
#pragma once

#include <string>

// The DER time-stamp reply to query, signed with the PEM certificate and key; empty when
// either file is unusable. A malformed query gets a reply that refuses it.
std::string TimeStampReply(const std::string& certPath, const std::string& keyPath,
                           const std::string& query);
