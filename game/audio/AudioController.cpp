/*
 * Translates enum values into clip names and hands them to the AudioManager, which looks them up
 * in its own lists. The class holds no state, and each playing or muting call fetches the manager
 * anew and uses it directly, so a manager must be registered first. The names must match the
 * entries in the manager's lists exactly; an unmatched name logs a warning there and plays
 * nothing.
 */
#include "game/audio/AudioController.h"

#include <string>

#include "game/audio/AudioManager.h"

// The returned views point at string literals, so they stay valid for the whole run.
std::string_view AudioController::ClipName(AudioHitName audioHitName) {
    switch (audioHitName) {
        case AudioHitName::EnemyHit: return "EnemyHit";
        case AudioHitName::PlayerHit: return "PlayerHit";
        case AudioHitName::WallHit: return "WallHit";
        case AudioHitName::BossHit: return "BossHit";
        case AudioHitName::GameWin: return "GameWin";
        default: return "MainButton";
    }
}

std::string_view AudioController::ClipName(AudioBgmName audioBgmName) {
    switch (audioBgmName) {
        case AudioBgmName::Theme: return "Theme";
        // Names run one behind the stages: Theme1 is value 2 and belongs to the second stage.
        case AudioBgmName::Theme1: return "Theme1";
        // Nothing asks for the third stage's music; a clip named "Theme2" in the list would play.
        case AudioBgmName::Theme2: return "Theme2";
        case AudioBgmName::BossBgm: return "BossBgm";
        // A number cast to the enum from outside its list, such as 9, still gets a name to
        // request.
        default: return "MainInterface";
    }
}

std::string_view AudioController::Description(AudioHitName audioHitName) {
    switch (audioHitName) {
        case AudioHitName::MainButton: return "主界面按钮";
        case AudioHitName::EnemyHit: return "怪物受伤";
        case AudioHitName::PlayerHit: return "角色受伤";
        case AudioHitName::WallHit: return "碰撞墙壁";
        case AudioHitName::BossHit: return "Boss受击";
        case AudioHitName::GameWin: return "游戏胜利";
    }
    // Unlike ClipName, a value outside the list gets no substitute but an empty description.
    return "";
}

std::string_view AudioController::Description(AudioBgmName audioBgmName) {
    switch (audioBgmName) {
        case AudioBgmName::MainInterface: return "主界面";
        case AudioBgmName::Theme: return "1阶段";
        case AudioBgmName::Theme1: return "2阶段";
        case AudioBgmName::Theme2: return "3阶段";
        case AudioBgmName::BossBgm: return "BossBGM";
    }
    return "";
}

void AudioController::IsPlaySfx(AudioHitName audioHitName) {
    AudioManager::GetAudioManager()->PlaySfx(std::string(ClipName(audioHitName)));
}

void AudioController::IsPlayMusic(AudioBgmName audioBgmName) {
    // The manager sets the clip and calls Play on each request, with no check for the same music
    // already playing.
    AudioManager::GetAudioManager()->PlayMusic(std::string(ClipName(audioBgmName)));
}

// Levels are passed on unchecked; the manager ignores those other than 0, 1 and 2.
void AudioController::MusicSpeedUp(int32_t level) { AudioManager::GetAudioManager()->MusicSpeedUp(level); }

void AudioController::AudioToggle(int32_t i) {
    if (i == 0)
        AudioManager::GetAudioManager()->TogggleMusic();
    else if (i == 1)
        AudioManager::GetAudioManager()->TogggleSFX();
}
