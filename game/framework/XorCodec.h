// The byte scrambler of the save values: each byte XOR-ed with the low byte of a key-table entry,
// the entries taken in turn. Scrambling twice gives the text back.
#pragma once

#include <cstddef>

class XorCodec {
public:
    static XorCodec* getInstance();

    // Both scramble a zero-terminated text in place; its length is taken once, before the loop.
    void encode(char* text, const int* keys, int count);
    void decode(char* text, const int* keys, int count);
    // The same over a given number of bytes, which may scramble to zero bytes.
    void scramble(char* bytes, std::size_t length, const int* keys, int count);

private:
    XorCodec() = default;
};
