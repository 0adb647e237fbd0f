#pragma once
#include <stdexcept>
#include <string>

/// A broken recipe: the message names the file and the place in it.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
