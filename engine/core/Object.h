#pragma once
#include <memory>
#include <string>

namespace engine {

class Object;

/// Shared cell that weak handles point at; `target` turns null when the object is destroyed.
struct ObjectHandle {
    Object* target = nullptr;
};

/// Anything a Ref can point at: scene objects, components and shared assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }
    /// False once the object has been destroyed (a pending Destroy still counts as alive).
    bool IsAlive() const { return handle_->target != nullptr; }
    /// Cuts every Ref to this object; the owner frees the memory.
    void MarkDestroyed() { handle_->target = nullptr; }

    std::string name;

private:
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
