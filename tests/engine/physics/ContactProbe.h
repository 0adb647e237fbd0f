/*
 * Turns contact callbacks into text lines that tests can compare, count or react to. Each
 * collision or trigger callback writes its record first and calls its hook, where it has one,
 * afterwards, so the record stands even if the hook throws or destroys an object.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

/// Records the contact callbacks its object receives ("Enter Wall", "Stay Wall", "Exit Wall",
/// "TriggerEnter Field", "TriggerExit Field") and runs optional hooks from them.
class ContactProbe : public engine::Component {
public:
    std::vector<std::string> journal;
    // Copies, so a test can look at them after the callback has returned; trigger callbacks add
    // nothing here.
    std::vector<engine::Collision2D> collisions;  // every Enter, Stay and Exit received
    std::function<void(const engine::Collision2D&)> onEnter;
    std::function<void(engine::Collider2D&)> onTriggerEnter;
    std::function<void()> onFixedUpdate;

    void FixedUpdate() override {
        // Calling an empty std::function throws, hence the test before each hook.
        if (onFixedUpdate) onFixedUpdate();
    }
    void OnCollisionEnter(const engine::Collision2D& c) override {
        Note("Enter", c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const engine::Collision2D& c) override { Note("Stay", c); }
    void OnCollisionExit(const engine::Collision2D& c) override { Note("Exit", c); }
    void OnTriggerEnter(engine::Collider2D& other) override {
        journal.push_back("TriggerEnter " + other.gameObject().name);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit(engine::Collider2D& other) override {
        journal.push_back("TriggerExit " + other.gameObject().name);
    }

    // Matches whole entries: "Enter Wall" does not count "TriggerEnter Wall".
    int Count(const std::string& entry) const {
        int n = 0;
        for (auto& e : journal) n += e == entry;
        return n;
    }

private:
    void Note(const char* what, const engine::Collision2D& c) {
        journal.push_back(std::string(what) + " " + c.gameObject->name);
        collisions.push_back(c);
    }
};
