/*
 * Names a picture's format from its first 64 bytes and picks out the size its header claims,
 * without decoding pixels. Read loads those bytes once and tries the signatures in turn; PNG, BMP,
 * GIF and QOI keep their sides at fixed offsets, read after a check against the count of bytes
 * got. JPEG goes back to the stream to walk its segments, and PNM parses text within the same 64
 * bytes. Where the bytes run out, the size stays -1 but the format already found is kept.
 */
#include "engine/render/ImageHeader.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Enough for every fixed header below; JPEG is walked segment by segment past it.
constexpr std::size_t kHeadBytes = 64;
// A JPEG's frame header follows its tables and metadata segments; stop looking after this many.
constexpr int kMaxJpegSegments = 256;

// Most significant byte first, as PNG, JPEG and QOI store numbers: 02 80 gives 2 * 256 + 128 =
// 640. The result has room for 4 bytes at most.
std::uint32_t Big(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

std::uint32_t Little(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// strlen stops at a zero byte, so `magic` cannot hold one; the zeros in a TIFF signature are
// therefore compared separately. Testing `got` first keeps a short file from matching on bytes
// that were never read.
bool Starts(const unsigned char* head, std::size_t got, const char* magic, std::size_t at = 0) {
    const std::size_t n = std::strlen(magic);
    return got >= at + n && std::memcmp(head + at, magic, n) == 0;
}

// The frame header (SOF0..SOF15 but the table markers C4, C8 and CC) holds height, then width.
void ReadJpegSize(std::ifstream& in, ImageHeader& h) {
    // A file under 64 bytes has left the stream in a failed state, in which the seek would not
    // work. Offset 2 is just past the FF D8 start marker.
    in.clear();
    in.seekg(2);
    for (int segment = 0; segment < kMaxJpegSegments; ++segment) {
        int c = in.get();
        if (c != 0xFF) return;
        while (c == 0xFF) c = in.get();  // fill bytes
        if (c == EOF) return;
        const int marker = c;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // markers without a length
        if (marker == 0xD9 || marker == 0xDA) return;                          // end, or picture data
        unsigned char len[2];
        if (!in.read(reinterpret_cast<char*>(len), 2)) return;
        const std::uint32_t length = Big(len, 2);
        if (length < 2) return;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            unsigned char frame[5];
            // 7 is the two length bytes plus the five read here: one of sample precision, two of
            // height, two of width.
            if (length < 7 || !in.read(reinterpret_cast<char*>(frame), 5)) return;
            h.height = Big(frame + 1, 2);
            h.width = Big(frame + 3, 2);
            return;
        }
        // The length counts its own two bytes, already read. A jump past the end shows up as EOF
        // at the next get.
        in.seekg(length - 2, std::ios::cur);
    }
}

// "P1".."P6": magic, then width and height as decimal text, with # comments between.
void ReadPnmSize(const unsigned char* head, std::size_t got, ImageHeader& h) {
    std::size_t at = 2;
    long long values[2];
    for (long long& v : values) {
        for (;;) {
            while (at < got && std::isspace(head[at])) ++at;
            if (at < got && head[at] == '#') {
                while (at < got && head[at] != '\n') ++at;
                continue;
            }
            break;
        }
        if (at >= got || !std::isdigit(head[at])) return;
        v = 0;
        // Twelve digits fit easily in a long long; a thirteenth is left unread and fails the
        // whitespace check below.
        for (int digits = 0; at < got && std::isdigit(head[at]) && digits < 12; ++at, ++digits)
            v = v * 10 + (head[at] - '0');
        if (at >= got || !std::isspace(head[at])) return;  // cut short, or too many digits
    }
    // Stored once both numbers are read, so a header broken after the width leaves both sides at
    // -1.
    h.width = values[0];
    h.height = values[1];
}

}  // namespace

ImageHeader ImageHeader::Read(const std::string& file) {
    ImageHeader h;
    std::ifstream in(file, std::ios::binary);
    unsigned char head[kHeadBytes] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const auto got = static_cast<std::size_t>(in.gcount());
    static const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

    if (Starts(head, got, kPngSignature)) {
        h.format = "PNG";
        if (got >= 24 && Starts(head, got, "IHDR", 12)) {
            h.width = Big(head + 16, 4);
            h.height = Big(head + 20, 4);
        }
    } else if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
        h.format = "JPEG";
        ReadJpegSize(in, h);
    } else if (Starts(head, got, "BM")) {
        h.format = "BMP";
        if (got >= 22 && Little(head + 14, 4) == 12) {  // the old OS/2 header: 16-bit sides
            h.width = Little(head + 18, 2);
            h.height = Little(head + 20, 2);
        } else if (got >= 26) {  // signed: a negative height means rows top to bottom
            // llabs works in long long, so even -2147483648 has a positive counterpart; a height
            // of -200 becomes 200.
            h.width = std::llabs(static_cast<std::int32_t>(Little(head + 18, 4)));
            h.height = std::llabs(static_cast<std::int32_t>(Little(head + 22, 4)));
        }
    } else if (Starts(head, got, "GIF87a") || Starts(head, got, "GIF89a")) {
        h.format = "GIF";
        if (got >= 10) {
            h.width = Little(head + 6, 2);
            h.height = Little(head + 8, 2);
        }
    } else if (Starts(head, got, "qoif")) {
        h.format = "QOI";
        if (got >= 12) {
            h.width = Big(head + 4, 4);
            h.height = Big(head + 8, 4);
        }
    } else if (Starts(head, got, "RIFF") && Starts(head, got, "WEBP", 8)) {
        h.format = "WebP";
    } else if (Starts(head, got, "II*") || Starts(head, got, "MM")) {
        if (got >= 4 && ((head[0] == 'I' && head[3] == 0) || (head[0] == 'M' && head[2] == 0 && head[3] == '*')))
            h.format = "TIFF";
    } else if (got >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' && std::isspace(head[2])) {
        h.format = "PNM";
        ReadPnmSize(head, got, h);
    }
    return h;
}

}  // namespace engine
