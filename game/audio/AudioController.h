#pragma once
#include <cstdint>
#include <string_view>

/// The static facade through which game code asks for music and sound effects by name values;
/// it forwards to the scene's registered AudioManager.
class AudioController {
public:
    /// Music.
    enum class AudioBgmName : int32_t {
        MainInterface = 0,  ///< "主界面"
        Theme = 1,          ///< "1阶段"
        Theme1 = 2,         ///< "2阶段"
        Theme2 = 3,         ///< "3阶段"
        BossBgm = 4,        ///< "BossBGM"
    };
    /// Sound effects.
    enum class AudioHitName : int32_t {
        MainButton = 0,  ///< "主界面按钮"
        EnemyHit = 1,    ///< "怪物受伤"
        PlayerHit = 2,   ///< "角色受伤"
        WallHit = 3,     ///< "碰撞墙壁"
        BossHit = 4,     ///< "Boss受击"
        GameWin = 5,     ///< "游戏胜利"
    };

    AudioController() = delete;

    /// Plays the effect of that value; MainButton and values outside 1..5 play "MainButton".
    static void IsPlaySfx(AudioHitName audioHitName);
    /// Plays the music of that value; MainInterface and values outside the list play "MainInterface".
    static void IsPlayMusic(AudioBgmName audioBgmName);
    /// Music pitch by level (0, 1 or 2).
    static void MusicSpeedUp(int32_t level);
    /// 0 flips the music's mute, 1 the effects' mute; other values do nothing.
    static void AudioToggle(int32_t i);

    /// Clip names the values request.
    static std::string_view ClipName(AudioHitName audioHitName);
    static std::string_view ClipName(AudioBgmName audioBgmName);
    /// Descriptions shown to designers.
    static std::string_view Description(AudioHitName audioHitName);
    static std::string_view Description(AudioBgmName audioBgmName);
};
