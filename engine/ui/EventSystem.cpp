#include "engine/ui/EventSystem.h"

namespace engine {
QUORVEL_SYSTEM(EventSystem, 55);
EventSystem::EventSystem(Engine& engine) : engine_(engine) {}
EventSystem::~EventSystem() = default;
EventSystem* EventSystem::Current() { return Engine::Current() ? Engine::Current()->GetSystem<EventSystem>() : nullptr; }
void EventSystem::BeginFrame() {}
void EventSystem::PointerMove(Vec2, int) {}
void EventSystem::PointerDown(Vec2, int) {}
void EventSystem::PointerUp(Vec2, int) {}
bool EventSystem::Click(Vec2, int) { return false; }
bool EventSystem::ClickObject(const std::string&) { return false; }
bool EventSystem::PointObject(const std::string&) { return false; }
Rect EventSystem::ScreenRectOf(const RectTransform&) { return {}; }
std::vector<Graphic*> EventSystem::RaycastAll(Vec2) const { return {}; }
void EventSystem::HandleSdl(const SDL_Event&) {}
Component* EventSystem::ClickTarget(Graphic*) const { return nullptr; }
}  // namespace engine
