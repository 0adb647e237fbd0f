#pragma once
// Small builders shared by the interface tests: a switcher, a game-state singleton with its end
// panels, an audio manager with named clips, images with a shared material.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/control/GameController.h"
#include "game/control/ScenesManager.h"

namespace uitest {

/// Frame time at which every 1/60 s wait (17 ms) ends in exactly one frame.
constexpr float kStepDt = 0.017f;

/// Any object of a running scene by name, switched off ones included.
inline engine::SceneObject& Named(const std::string& name) {
    for (engine::Scene* s : engine::Engine::Get().RunningScenes())
        for (auto& o : s->Objects())
            if (o->name == name && o->IsAlive()) return *o;
    throw std::runtime_error("no object named " + name);
}

template <class T>
T& Get(const std::string& name) {
    T* c = Named(name).GetComponent<T>();
    if (!c) throw std::runtime_error(name + " has no such component");
    return *c;
}

inline ScenesManager& MakeSwitcher() {
    return engine::SceneObject::Create("ScenesManager").AddComponent<ScenesManager>();
}

inline GameController& MakeGameController(engine::SceneObject* win, engine::SceneObject* over) {
    auto& o = engine::SceneObject::Create("GameController");
    o.SetActive(false);
    auto& gc = o.AddComponent<GameController>();
    gc.UI = {engine::Ref<engine::SceneObject>(win), engine::Ref<engine::SceneObject>(over)};
    o.SetActive(true);
    return gc;
}

inline engine::Ref<engine::AudioClip> Clip(const std::string& name) {
    auto clip = engine::AudioClip::FromSamples(name, std::vector<short>(4410, 0), 1, 44100);
    engine::Ref<engine::AudioClip> ref(clip.get());
    engine::Assets::Add(std::move(clip));
    return ref;
}

/// An audio manager with one music and one effect source and clips under the given names.
inline AudioManager& MakeAudio(const std::vector<std::string>& music, const std::vector<std::string>& sfx) {
    auto& o = engine::SceneObject::Create("AudioManager");
    o.SetActive(false);
    auto& musicSource = o.AddComponent<engine::AudioSource>();
    auto& sfxSource = o.AddComponent<engine::AudioSource>();
    musicSource.playOnAwake = sfxSource.playOnAwake = false;
    auto& am = o.AddComponent<AudioManager>();
    for (auto& n : music) am.musicSounds.push_back({n, Clip(n)});
    for (auto& n : sfx) am.sfxSounds.push_back({n, Clip(n)});
    am.musicSource = engine::Ref<engine::AudioSource>(&musicSource);
    am.sfxSource = engine::Ref<engine::AudioSource>(&sfxSource);
    o.SetActive(true);
    return am;
}

/// A switched-off object with an Image using `material`.
inline engine::SceneObject& MakeImageObject(const std::string& name, engine::Ref<engine::Material> material) {
    auto& o = engine::SceneObject::Create(name);
    o.SetActive(false);
    o.AddComponent<engine::Image>().material = material;
    return o;
}

inline engine::Text& MakeText(const std::string& name, engine::Transform* parent = nullptr) {
    return engine::SceneObject::Create(name, parent).AddComponent<engine::Text>();
}

}  // namespace uitest
