/*
 * Puts a whole character set into a text component for a short while, then removes the object.
 */
#include "game/ui/PreloadText.h"

#include <stdexcept>

#include "engine/core/Excerpt.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"
#include "engine/ui/Text.h"

QUORVEL_COMPONENT(PreloadText);

engine::Task PreloadText::SetPreload() {
    auto* text = GetComponent<engine::Text>();
    if (!text) throw std::runtime_error("PreloadText: '" + engine::Excerpt(gameObject().name) + "' has no Text");
    engine::Ref<engine::TextAsset> characters = engine::Assets::LoadText(resourceName);
    // A missing resource stops the routine here, before the text is changed or the object
    // destroyed.
    if (!characters) throw std::runtime_error(std::string("PreloadText: text resource '") + resourceName + "' is missing");
    text->SetText(characters->text);
    co_await engine::Delay(3.0);
    engine::Log::Info("111");
    // Destroying the object makes this a one-time pass per object.
    engine::Destroy(gameObject());
}
