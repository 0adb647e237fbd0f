#pragma once

namespace engine {

/// What the privacy answers tell the advert network about the user.
struct AdvertUser {
    int realAge = 0;
    int realSex = 0;
    int avatarSex = 0;
    int avatarLevel = 0;
    int newUser = 0;
    int payingUser = 0;
    int beginnerMissionFinished = 0;
    int avatarPaidToolCount = 0;
};

}  // namespace engine
