#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "game/control/FieldRule.h"

/// The game scene's pool of enemy copies: one first-in, first-out queue of switched-off copies per
/// enemy kind, built when the pool's object is created (500 copies of every template). Copies are
/// handed out and taken back, never destroyed.
class ObjectPooling : public engine::Component {
public:
    /// Copies built per template when the pool is created.
    static constexpr int32_t initNumEnemy = 500;
    /// Most templates the list may hold (the game has 6; kinds above 10 copy template 0).
    static constexpr size_t kMostTemplates = 64;
    /// Most objects and components the pool may build when it is created, all copies counted: 1,000
    /// per set of copies, room for 64 templates of a dozen parts (the game's six have a few each).
    static constexpr size_t kMostBuiltParts = 500000;

    static void Describe(engine::Fields<ObjectPooling>& f) {
        f("enemyPrefab", &ObjectPooling::enemyPrefab);
        FieldRule::AtMostEntries(f, &ObjectPooling::enemyPrefab, kMostTemplates,
                                 "each template is copied 500 times when the pool is built");
        FieldRule::OnLoad(f, [](const ObjectPooling& pool) { return pool.BuildProblem(); });
    }

    /// The registered pool (the last one created).
    static engine::Ref<ObjectPooling> GetObjectPooling() { return instance; }

    /// Hands out a switched-off copy of `kind`: the head of its queue, or a new copy when the queue
    /// is empty. The caller places it and switches it on. Throws std::out_of_range for a kind that
    /// has no queue.
    template <class K>
    static engine::SceneObject& GetObject(K kind) {
        return Take(static_cast<int32_t>(kind));
    }
    /// Appends `deadEnemy` to the tail of `kind`'s queue; leaves its active state alone (the caller
    /// switches it off). Throws std::out_of_range for a kind that has no queue.
    template <class K>
    static void ReturnObject(engine::SceneObject& deadEnemy, K kind) {
        Give(deadEnemy, static_cast<int32_t>(kind));
    }

    /// The template at index `i` itself, not a copy. Throws std::out_of_range outside the list.
    engine::SceneObject& GetEnemyPrefab(int32_t i);

    /// Copies waiting in `kind`'s queue (0 when the kind has none).
    size_t QueuedCount(int32_t kind) const;

protected:
    void Awake() override;

private:
    static engine::SceneObject& Take(int32_t key);
    static void Give(engine::SceneObject& deadEnemy, int32_t key);
    /// A new switched-off copy for `kind`, made from the registered pool's templates under its object.
    template <class K>
    static engine::SceneObject& CreateObject(K kind) {
        return Create(static_cast<int32_t>(kind));
    }
    static engine::SceneObject& Create(int32_t kind);
    std::deque<engine::Ref<engine::SceneObject>>& QueueFor(int32_t key);
    /// Why building the pool from these templates would make too much ("" when it would not).
    std::string BuildProblem() const;

    static inline engine::Ref<ObjectPooling> instance;
    std::vector<engine::Ref<engine::SceneObject>> enemyPrefab;
    std::unordered_map<int32_t, std::deque<engine::Ref<engine::SceneObject>>> poolingDict;
};
