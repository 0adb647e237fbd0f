/*
 * Keeps one queue of switched-off enemy copies per kind, where a kind is the template's index in
 * `enemyPrefab`. Awake fills the queues, Take hands out a copy or builds another when none is
 * left, and Give puts one back for reuse. The static calls go through the registered instance, so
 * the pool must have woken first.
 */
#include "game/control/ObjectPooling.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(ObjectPooling);

void ObjectPooling::Awake() {
    // Must come before any copy is built, since Create reads the pool through `instance`.
    instance = engine::Ref<ObjectPooling>(this);
    for (size_t k = 0; k < enemyPrefab.size(); ++k) {
        const auto kind = static_cast<int32_t>(k);
        std::deque<engine::Ref<engine::SceneObject>> queue;
        for (int32_t n = 0; n < initNumEnemy; ++n) queue.emplace_back(&CreateObject(kind));
        poolingDict[kind] = std::move(queue);
        // One line per kind, so a run's trace shows what the pool built at load.
        engine::Trace::Event("pool", {{"kind", kind},
                                      {"template", enemyPrefab[k] ? enemyPrefab[k]->name : std::string()},
                                      {"copies", initNumEnemy}});
    }
}

// Kind 7 uses template 7, while 0, -3 and 42 use template 0. An index past the list's end or an
// empty entry throws.
engine::SceneObject& ObjectPooling::Create(int32_t kind) {
    ObjectPooling& pool = *instance;
    // Kinds 1 to 10 have their own template; every other value falls back to template 0.
    size_t index = kind >= 1 && kind <= 10 ? static_cast<size_t>(kind) : 0;
    const engine::Ref<engine::SceneObject>& prefab = FieldRule::At(pool.enemyPrefab, static_cast<long long>(index), pool, "enemyPrefab");
    if (!prefab)
        throw std::runtime_error(engine::Log::Format("ObjectPooling on '{0}', field 'enemyPrefab': index {1} is empty",
                                                     engine::Excerpt(pool.gameObject().name), index));
    engine::SceneObject& copy = engine::Instantiate(*prefab);
    copy.transform().SetParent(&pool.transform(), true);
    // Copies leave here switched off, so whoever takes one has to switch it on.
    copy.SetActive(false);
    return copy;
}

// Returns an empty string when the templates fit the bound. The count runs on across all
// templates, and one listed twice counts twice.
std::string ObjectPooling::BuildProblem() const {
    // Counting stops once past the bound, so a huge tree listed many times costs no more than that.
    const size_t mostPerCopy = kMostBuiltParts / initNumEnemy;
    size_t parts = 0;
    // An explicit stack instead of recursion, so a deeply nested template can't exhaust the call
    // stack.
    std::vector<const engine::Transform*> open;
    for (const engine::Ref<engine::SceneObject>& prefab : enemyPrefab) {
        if (prefab) open.push_back(&prefab->transform());
        while (!open.empty() && parts <= mostPerCopy) {
            const engine::Transform* t = open.back();
            open.pop_back();
            // An object with three components adds 4.
            parts += 1 + t->gameObject().Components().size();
            for (int c = 0; c < t->ChildCount(); ++c) open.push_back(t->GetChild(c));
        }
        if (parts > mostPerCopy)
            return engine::Log::Format(
                "its templates hold more than {0} objects and components, so the pool would build more than {1} "
                "(each template is copied {2} times)",
                mostPerCopy, kMostBuiltParts, initNumEnemy);
    }
    return {};
}

// Throws for an unknown kind instead of adding an empty queue, so the fallback to template 0 in
// Create doesn't help a kind that has no queue.
std::deque<engine::Ref<engine::SceneObject>>& ObjectPooling::QueueFor(int32_t key) {
    auto it = poolingDict.find(key);
    if (it == poolingDict.end())
        throw std::out_of_range(engine::Log::Format(
            "ObjectPooling on '{0}' has no queue for enemy kind {1} (field 'enemyPrefab' has {2} entries)",
            engine::Excerpt(gameObject().name), key, enemyPrefab.size()));
    return it->second;
}

engine::SceneObject& ObjectPooling::Take(int32_t key) {
    auto& queue = instance->QueueFor(key);
    // A copy destroyed from outside (with a parent it was moved under) cannot be handed out again.
    while (!queue.empty() && !queue.front()) queue.pop_front();
    // The pool grows on demand: the new copy enters the queue only when it is given back.
    if (queue.empty()) return CreateObject(key);
    engine::SceneObject& copy = *queue.front();
    queue.pop_front();
    return copy;
}

// Queues the object as it stands, without switching it off or checking for duplicates. Give each
// copy once and under the kind it was taken with, or two takers could get the same object.
void ObjectPooling::Give(engine::SceneObject& deadEnemy, int32_t key) {
    instance->QueueFor(key).emplace_back(&deadEnemy);
}

// Hands out the template itself, not a copy, so changes to it show in later clones.
engine::SceneObject& ObjectPooling::GetEnemyPrefab(int32_t i) {
    return *FieldRule::At(enemyPrefab, i, *this, "enemyPrefab");
}

// May include copies destroyed while queued, as Take drops those only when they reach the front.
size_t ObjectPooling::QueuedCount(int32_t kind) const {
    auto it = poolingDict.find(kind);
    return it == poolingDict.end() ? 0 : it->second.size();
}
