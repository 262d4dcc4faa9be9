/*
 * Scrambles save text in place by XOR with the key table's low bytes in turn; encode and decode
 * run the same step, as XOR twice restores each byte.
 */
#include "XorCodec.h"

#include <cstring>

XorCodec* XorCodec::getInstance() {
    static XorCodec instance;
    return &instance;
}

void XorCodec::encode(char* text, const int* keys, int count) {
    scramble(text, std::strlen(text), keys, count);
}

void XorCodec::decode(char* text, const int* keys, int count) {
    scramble(text, std::strlen(text), keys, count);
}

void XorCodec::scramble(char* bytes, std::size_t length, const int* keys, int count) {
    // A zero or negative count leaves the bytes as they are and avoids a modulo by zero.
    if (count <= 0) {
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        // With count 8, byte 9 uses keys[1].
        bytes[i] = static_cast<char>(bytes[i] ^ static_cast<char>(keys[i % static_cast<std::size_t>(count)] & 0xFF));
    }
}
