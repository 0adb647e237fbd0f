#pragma once
#include <string>
#include <string_view>

namespace engine {

/// At most `limit` bytes of outside input, for quoting in an error line: longer input is cut at a
/// character boundary and marked with "…" and its full length, so a huge bad value never floods the log.
inline std::string Excerpt(std::string_view text, std::size_t limit = 64) {
    if (text.size() <= limit) return std::string(text);
    std::size_t cut = limit;
    // Do not split a UTF-8 sequence: back up over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "… (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace engine
