/*
 * A task holds back the music request, so whatever enables the object is not kept waiting.
 */
#include "game/ui/MainInterface.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"
#include "game/audio/AudioController.h"

QUORVEL_COMPONENT(MainInterface);

engine::Task MainInterface::AudioManger() {
    co_await engine::Delay(0.5);
    AudioController::IsPlayMusic(AudioController::AudioBgmName::MainInterface);
}
