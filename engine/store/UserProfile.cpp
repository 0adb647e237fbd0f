/*
 * Writes the fields in insertion order on one line; invalid UTF-8 is replaced, where the default
 * handler would throw.
 */
#include "engine/store/UserProfile.h"

#include <nlohmann/json.hpp>

namespace engine {

std::string UserProfile::ToJson() const {
    nlohmann::ordered_json j;
    j["userId"] = userId;
    j["nickname"] = nickname;
    j["avatarUrl"] = avatarUrl;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
