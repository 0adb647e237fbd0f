#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

/// A named audio clip in the audio manager's lists; requests look clips up by `name`.
struct Sound {
    std::string name;
    engine::Ref<engine::AudioClip> clip;

    static void Describe(engine::Fields<Sound>& f) {
        f("name", &Sound::name);
        f("clip", &Sound::clip);
    }
};
