#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/data/Assets.h"

namespace audiotest {

/// A clip made in code: a quiet sine of `seconds`, owned by the running engine.
inline engine::Ref<engine::AudioClip> MakeClip(const std::string& name, float seconds, int channels = 1,
                                               int frequency = 8000) {
    std::vector<short> pcm(static_cast<size_t>(seconds * frequency) * channels);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<short>(8000 * std::sin(static_cast<double>(i / channels) * 0.2));
    auto clip = engine::AudioClip::FromSamples(name, pcm, channels, frequency);
    engine::Ref<engine::AudioClip> ref(clip.get());
    engine::Assets::Add(std::move(clip));
    return ref;
}

}  // namespace audiotest
