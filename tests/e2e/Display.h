#pragma once
// For tests run on the game's screens at several display shapes: the shape, and the live objects
// of the running scenes by name.
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"

namespace e2e {

struct Display {
    const char* shape;
    int width, height;
};

inline void PrintTo(const Display& d, std::ostream* os) { *os << d.shape << " " << d.width << "x" << d.height; }

/// The live object called `name` in any running scene; throws when there is none.
inline engine::SceneObject& LiveObject(engine::Engine& game, const std::string& name) {
    for (engine::Scene* s : game.RunningScenes())
        for (auto& o : s->Objects())
            if (o->name == name && o->IsAlive()) return *o;
    throw std::runtime_error("no object " + name);
}

}  // namespace e2e
