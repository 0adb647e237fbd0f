/*
 * Loads a JSON recipe and reads typed values out of it, reporting a missing key or wrong type as a
 * RecipeError. The required accessors go through Need for the object and key, then test the type
 * themselves. The overloads with a fallback return it when the key is absent and otherwise apply
 * the same type checks. Fail throws, so nothing after a failed check runs.
 */
#include "Recipe.h"

#include <fstream>
#include <sstream>

#include "RecipeError.h"

Recipe Recipe::Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RecipeError(file + ": cannot be opened");
    std::stringstream ss;
    ss << in.rdbuf();
    Recipe r;
    r.file_ = file;
    try {
        r.root_ = Json::parse(ss.str());
    } catch (const Json::parse_error& e) {
        // The parser's own message is kept because it tells where the syntax broke.
        throw RecipeError(file + ": not valid JSON (" + e.what() + ")");
    }
    // The accessors look members up by key, so a list or bare value at the top is refused here.
    if (!r.root_.is_object()) throw RecipeError(file + ": the top level must be an object");
    return r;
}

void Recipe::Fail(const std::string& where, const std::string& problem) const {
    throw RecipeError(file_ + ": " + (where.empty() ? "" : where + ": ") + problem);
}

// The result refers into obj, so it is valid only while that JSON lives unchanged.
const Recipe::Json& Recipe::Need(const Json& obj, const char* key, const std::string& where) const {
    if (!obj.is_object()) Fail(where, "expected an object");
    auto it = obj.find(key);
    if (it == obj.end()) Fail(where, std::string("missing \"") + key + "\"");
    return *it;
}

double Recipe::Number(const Json& obj, const char* key, const std::string& where) const {
    const Json& v = Need(obj, key, where);
    if (!v.is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    return v.get<double>();
}

double Recipe::Number(const Json& obj, const char* key, const std::string& where, double fallback) const {
    // A key that is present with the wrong type still fails: "angle": "45" or null is an error,
    // not the fallback.
    if (!obj.is_object() || !obj.contains(key)) return fallback;
    return Number(obj, key, where);
}

std::string Recipe::String(const Json& obj, const char* key, const std::string& where) const {
    const Json& v = Need(obj, key, where);
    if (!v.is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
    return v.get<std::string>();
}

std::string Recipe::String(const Json& obj, const char* key, const std::string& where,
                           const std::string& fallback) const {
    if (!obj.is_object() || !obj.contains(key)) return fallback;
    return String(obj, key, where);
}

bool Recipe::Bool(const Json& obj, const char* key, const std::string& where, bool fallback) const {
    if (!obj.is_object() || !obj.contains(key)) return fallback;
    // On a const Json, operator[] needs the key to exist, which the test above ensures.
    const Json& v = obj[key];
    if (!v.is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
    return v.get<bool>();
}

std::pair<double, double> Recipe::Pair(const Json& obj, const char* key, const std::string& where) const {
    const Json& v = Need(obj, key, where);
    // The size is tested first, so both elements exist when they are read.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Fail(where, std::string("\"") + key + "\" must be [x, y]");
    return {v[0].get<double>(), v[1].get<double>()};
}

std::pair<double, double> Recipe::Pair(const Json& obj, const char* key, const std::string& where,
                                       std::pair<double, double> fallback) const {
    if (!obj.is_object() || !obj.contains(key)) return fallback;
    return Pair(obj, key, where);
}

const Recipe::Json& Recipe::Array(const Json& obj, const char* key, const std::string& where) const {
    const Json& v = Need(obj, key, where);
    if (!v.is_array()) Fail(where, std::string("\"") + key + "\" must be a list");
    return v;
}
