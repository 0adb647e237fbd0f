#pragma once
#include <string>

#include "Recipe.h"

/// Writes the character-set texts of a text recipe to text/NAME.txt (UTF-8): every character once,
/// taken in order from the recipe's parts.
///
/// A text: {"name", "minChinese" (the fewest CJK ideographs it must hold), "parts": [
///   {"gb2312Rows": [first, last]} (GB2312 rows through iconv; 16..55 is the level-one set of
///   3,755 frequently used characters, 1 its punctuation and symbols, 3 the full-width forms),
///   {"text": "..."}, {"ascii": [first, last]}]}. Each part and each GB2312 row is one line.
class CharsetMaker {
public:
    explicit CharsetMaker(const Recipe& recipe);
    int WriteAll(const std::string& outDir);

private:
    const Recipe& recipe_;
};
