#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

/// One recipe file and typed access to its values; every failure names the file and the place.
class Recipe {
public:
    using Json = nlohmann::json;

    /// Reads `file`; RecipeError when it is missing or not JSON.
    static Recipe Read(const std::string& file);

    const std::string& File() const { return file_; }
    const Json& Root() const { return root_; }

    /// A required member of `obj`; `where` names the place for messages ("sprite 'ball', layer 2").
    const Json& Need(const Json& obj, const char* key, const std::string& where) const;
    double Number(const Json& obj, const char* key, const std::string& where) const;
    double Number(const Json& obj, const char* key, const std::string& where, double fallback) const;
    std::string String(const Json& obj, const char* key, const std::string& where) const;
    std::string String(const Json& obj, const char* key, const std::string& where, const std::string& fallback) const;
    bool Bool(const Json& obj, const char* key, const std::string& where, bool fallback) const;
    /// [x, y] as two numbers.
    std::pair<double, double> Pair(const Json& obj, const char* key, const std::string& where) const;
    std::pair<double, double> Pair(const Json& obj, const char* key, const std::string& where,
                                   std::pair<double, double> fallback) const;
    const Json& Array(const Json& obj, const char* key, const std::string& where) const;

    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const;

private:
    std::string file_;
    Json root_;
};
