/*
 * Looks clips up by name in two lists and drives one audio source for music and another for
 * effects. The first manager to wake becomes the shared instance and a later one removes its own
 * object. Start then sets the opening volumes.
 */
#include "game/audio/AudioManager.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(AudioManager);

void AudioManager::Awake() {
    // One manager per scene: a second one removes its own object.
    if (instance) {
        engine::Destroy(gameObject());
        return;
    }
    instance = engine::Ref<AudioManager>(this);
}

// Overwrites whatever volumes the two sources were loaded with.
void AudioManager::Start() {
    MusicVolume(0.5f);
    SFXVolume(0.3f);
}

// The first of duplicate names wins. The result points into `list`, so it holds only while that
// list is unchanged.
const Sound* AudioManager::Find(const std::vector<Sound>& list, const std::string& name) {
    for (const Sound& s : list)
        if (s.name == name) return &s;
    engine::Log::Warning("没有对应音乐");
    return nullptr;
}

void AudioManager::PlayMusic(std::string name) {
    const Sound* s = Find(musicSounds, name);
    if (!s) return;
    musicSource->clip = s->clip;
    musicSource->Play();
}

// The name doesn't filter: a known name stops whatever music plays, an unknown one leaves it
// playing.
void AudioManager::StopMusic(std::string name) {
    const Sound* s = Find(musicSounds, name);
    if (!s) return;
    musicSource->clip = s->clip;
    musicSource->Stop();
}

void AudioManager::PlaySfx(std::string name) {
    const Sound* s = Find(sfxSounds, name);
    if (!s) return;
    sfxSource->PlayOneShot(s->clip, 1.0f);
}

void AudioManager::TogggleMusic() { musicSource->mute = !musicSource->mute; }

void AudioManager::TogggleSFX() { sfxSource->mute = !sfxSource->mute; }

void AudioManager::MusicVolume(float volume) { musicSource->volume = volume; }

void AudioManager::SFXVolume(float volume) { sfxSource->volume = volume; }

float AudioManager::GetMusicVolume() const { return musicSource->volume; }

float AudioManager::GetSFXVolume() const { return sfxSource->volume; }

// Pitches are absolute, so going from level 2 to 0 gives 1.0 again.
void AudioManager::MusicSpeedUp(int level) {
    switch (level) {
        case 0: musicSource->pitch = 1.0f; break;
        case 1: musicSource->pitch = 1.1f; break;
        case 2: musicSource->pitch = 1.2f; break;
        default: break;
    }
}
