#pragma once
#include "engine/data/DataError.h"

namespace engine {

/// A broken action asset or input file, an unknown map or action asked for by name, or a value read
/// in a form the action does not give. The message names the file or asset, the place and the problem.
class InputError : public DataError {
public:
    using DataError::DataError;
};

}  // namespace engine
