/*
 * Gives each object a shared handle whose target is nulled on destruction.
 */
#include "engine/core/Object.h"

namespace engine {

Object::Object() : handle_(std::make_shared<ObjectHandle>()) { handle_->target = this; }

Object::~Object() { handle_->target = nullptr; }

}  // namespace engine
