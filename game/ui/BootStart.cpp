/*
 * Preloads and then activates the main interface; the preload comes first because activation
 * releases the held scene.
 */
#include "game/ui/BootStart.h"

#include "engine/data/ComponentRegistry.h"
#include "game/control/ScenesManager.h"

QUORVEL_COMPONENT(BootStart);

void BootStart::Start() {
    engine::Ref<ScenesManager> switcher = ScenesManager::GetScenesManager();
    switcher->OnAsyncLoadScene("MainInterface");
    switcher->OnLoadScene("MainInterface");
}
