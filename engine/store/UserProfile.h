#pragma once
#include <string>

namespace engine {

/// The signed-in user's public profile as the login service returns it. Holds no credential.
class UserProfile {
public:
    std::string userId;
    std::string nickname;
    std::string avatarUrl;

    /// The profile as one line of JSON text: {"userId":...,"nickname":...,"avatarUrl":...}.
    std::string ToJson() const;
};

}  // namespace engine
