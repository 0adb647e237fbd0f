#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The nesting guard of every JSON file the game reads (scenes, templates, action assets, store
/// settings). The parser itself does not recurse, but copies, dumps and our own walks of a parsed
/// value do, so a file nested tens of thousands deep would overflow the stack: it is refused on
/// its text, before it is parsed. Real files nest below 20.
class JsonNesting {
public:
    /// Arrays and objects nested deeper than this are refused.
    static constexpr int kLimit = 256;

    /// Where `text` first opens an array or object at depth `limit` + 1, as "line L, column C"
    /// (columns count bytes); nothing when it nests no deeper. Brackets inside strings do not count.
    static std::optional<std::string> TooDeep(std::string_view text, int limit = kLimit);
    /// The error text for a file nested too deep at `where`.
    static std::string Problem(const std::string& where, int limit = kLimit);
};

}  // namespace engine
