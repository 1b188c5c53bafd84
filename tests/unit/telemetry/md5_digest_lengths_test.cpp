// The written-out digest against the crypto library's, at every length where the padding
// changes shape (the length field fits after the mark, or a second block is needed) and
// over many blocks.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstddef>
#include <vector>

#include "telemetry/md5_digest.h"

TEST(Md5Digest, AgreesWithTheCryptoLibraryAtEveryPaddingLength) {
    std::vector<unsigned char> data(70000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>((i * 131 + 7) ^ (i >> 8));
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 200; ++n) lengths.push_back(n);
    lengths.insert(lengths.end(), {1000, 4095, 4096, 65535, 65536, data.size()});
    for (std::size_t n : lengths) {
        unsigned char ours[16], theirs[16];
        unsigned int length = 0;
        ASSERT_TRUE(Md5Digest(data.data(), n, ours)) << n;
        ASSERT_EQ(EVP_Digest(data.data(), n, theirs, &length, EVP_md5(), nullptr), 1);
        EXPECT_EQ(std::vector<unsigned char>(ours, ours + 16),
                  std::vector<unsigned char>(theirs, theirs + 16))
            << "length " << n;
    }
}
