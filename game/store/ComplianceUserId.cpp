/*
 * Builds a UUID from two 64-bit draws of a generator that is seeded once per run and shared by
 * later calls.
 */
#include "game/store/ComplianceUserId.h"

#include <cstdio>
#include <random>

std::string ComplianceUserId::New() {
    static std::random_device device;
    static std::mt19937_64 gen((static_cast<uint64_t>(device()) << 32) ^ device());
    unsigned char b[16];
    for (int i = 0; i < 16; i += 8) {
        uint64_t v = gen();
        for (int k = 0; k < 8; ++k) b[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    // Only the high bits are replaced: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF in byte 8.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the terminating zero.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}
