/*
 * Scans the raw text once in a plain loop with a depth counter, so the check itself uses no more
 * stack on deep input.
 */
#include "engine/data/JsonNesting.h"

namespace engine {

std::optional<std::string> JsonNesting::TooDeep(std::string_view text, int limit) {
    int depth = 0;
    size_t line = 1, lineStart = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        }
        if (inString) {
            // The byte after a backslash is skipped, so an escaped quote does not end the string
            // and brackets after it stay uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return "line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1);
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;  // unbalanced text is the parser's to report
        }
    }
    return std::nullopt;
}

std::string JsonNesting::Problem(const std::string& where, int limit) {
    return "arrays and objects nested deeper than " + std::to_string(limit) + " levels at " + where;
}

}  // namespace engine
