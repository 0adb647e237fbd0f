#pragma once
#include "engine/data/DataError.h"

namespace engine {

/// A DataError already placed inside a template: the file that holds the broken template has been
/// named, so the templates around it pass it on as it is rather than each adding its own place.
class TemplateError : public DataError {
public:
    using DataError::DataError;
};

}  // namespace engine
