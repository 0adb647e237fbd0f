#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "game/audio/Sound.h"

/// A scene's audio: music by name on the music source, effects by name as overlapping one-shots on
/// the effects source, music pitch by level, mute toggles and the start volumes.
class AudioManager : public engine::Component {
public:
    std::vector<Sound> musicSounds;
    std::vector<Sound> sfxSounds;
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> sfxSource;

    static void Describe(engine::Fields<AudioManager>& f) {
        f("musicSounds", &AudioManager::musicSounds);
        f("sfxSounds", &AudioManager::sfxSounds);
        f("musicSource", &AudioManager::musicSource);
        f("sfxSource", &AudioManager::sfxSource);
        f.Method("PlayMusic", &AudioManager::PlayMusic);
        f.Method("StopMusic", &AudioManager::StopMusic);
        f.Method("PlaySfx", &AudioManager::PlaySfx);
        f.Method("TogggleMusic", &AudioManager::TogggleMusic);
        f.Method("TogggleSFX", &AudioManager::TogggleSFX);
        f.Method("MusicVolume", &AudioManager::MusicVolume);
        f.Method("SFXVolume", &AudioManager::SFXVolume);
        f.Method("MusicSpeedUp", &AudioManager::MusicSpeedUp);
    }

    /// The registered manager of the current scene (absent once destroyed with its scene).
    static engine::Ref<AudioManager> GetAudioManager() { return instance; }

    /// Plays the named music from its beginning on the music source (restarts it if it plays).
    /// An unknown name logs "没有对应音乐" and changes nothing.
    void PlayMusic(std::string name);
    /// Selects the named music and stops the music source.
    void StopMusic(std::string name);
    /// Plays the named effect once on top of whatever sounds.
    void PlaySfx(std::string name);
    void TogggleMusic();
    void TogggleSFX();
    void MusicVolume(float volume);
    void SFXVolume(float volume);
    float GetMusicVolume() const;
    float GetSFXVolume() const;
    /// Music pitch by level: 0 gives 1.0, 1 gives 1.1, 2 gives 1.2; other levels change nothing.
    void MusicSpeedUp(int level);

protected:
    void Awake() override;
    void Start() override;

private:
    /// First entry of `list` named exactly `name`, or null after logging "没有对应音乐".
    static const Sound* Find(const std::vector<Sound>& list, const std::string& name);

    static inline engine::Ref<AudioManager> instance;
};
