// SHA-256 (FIPS 180-4) of a byte stream: the digest a package's digest list records for each
// member, in the text form sha256sum prints.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kelno {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    void update(const void* data, std::size_t size);
    // The digest of everything given; the object then starts over.
    Digest finish();

    // The digest of one byte string, as 64 lower-case hex digits.
    static std::string hexOf(const std::string& bytes);
    static std::string toHex(const Digest& digest);

private:
    void reset();
    void compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_block;
    std::size_t m_blockUsed;
    std::uint64_t m_totalBytes;
};

} // namespace kelno
