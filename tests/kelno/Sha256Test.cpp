// SHA-256 against the published test vectors, whole and fed in pieces of every awkward size.
#include "kelno/core/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Vector {
    const char* what;
    std::string message;
    const char* digest;
};

const Vector VECTORS[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    // 56 bytes: the length no longer fits the first block.
    {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"a million a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    // 64 bytes: exactly one block before the padding.
    {"one block", std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
};

TEST(Sha256, DigestsThePublishedVectors) {
    for (const Vector& v : VECTORS) {
        EXPECT_EQ(kelno::Sha256::hexOf(v.message), v.digest) << v.what;
    }
}

TEST(Sha256, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
    const std::string message = std::string(1000000, 'a');
    for (std::size_t piece : {1u, 3u, 55u, 63u, 64u, 65u, 127u, 4096u, 65537u}) {
        kelno::Sha256 hash;
        for (std::size_t at = 0; at < message.size(); at += piece) {
            hash.update(message.data() + at, std::min(piece, message.size() - at));
        }
        EXPECT_EQ(kelno::Sha256::toHex(hash.finish()), VECTORS[3].digest) << "pieces of " << piece;
        // finish starts the object over.
        hash.update("abc", 3);
        EXPECT_EQ(kelno::Sha256::toHex(hash.finish()), VECTORS[1].digest) << "pieces of " << piece;
    }
}

} // namespace
