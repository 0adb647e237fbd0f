#include "game/control/ObjectPooling.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Excerpt.h"
#include "engine/data/ComponentRegistry.h"
#include "game/control/FieldRule.h"

QUORVEL_COMPONENT(ObjectPooling);

void ObjectPooling::Awake() {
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
    copy.SetActive(false);
    return copy;
}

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
    if (queue.empty()) return CreateObject(key);
    engine::SceneObject& copy = *queue.front();
    queue.pop_front();
    return copy;
}

void ObjectPooling::Give(engine::SceneObject& deadEnemy, int32_t key) {
    instance->QueueFor(key).emplace_back(&deadEnemy);
}

engine::SceneObject& ObjectPooling::GetEnemyPrefab(int32_t i) {
    return *FieldRule::At(enemyPrefab, i, *this, "enemyPrefab");
}

size_t ObjectPooling::QueuedCount(int32_t kind) const {
    auto it = poolingDict.find(kind);
    return it == poolingDict.end() ? 0 : it->second.size();
}
