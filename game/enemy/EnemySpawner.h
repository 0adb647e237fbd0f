#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"

namespace engine {
class Text;
}

/// The game scene's spawner: kill count, the five timed stages, the enemy-introduction slide and
/// the boss hit-point bar. Registered when its object is created (the last one created wins).
class EnemySpawner : public engine::Component {
public:
    static inline engine::Ref<EnemySpawner> instance;

    /// Designer link: the kill-count text.
    engine::Ref<engine::Text> killCountText;
    int killCount = 0;
    /// Start gate of the stages and of the spawner's "Theme" music.
    bool canSpawnEnemy = false;
    /// The boss is brought in only while set.
    bool isSpawnEnemy = true;

    /// Boss hit-point bar: panel, number, segment template (with an Image), container, segments made.
    engine::Ref<engine::SceneObject> bossHp;
    engine::Ref<engine::Text> bossHpText;
    engine::Ref<engine::SceneObject> bossHpPrefab;
    engine::Ref<engine::Transform> bossHpPrefabParent;
    std::vector<engine::Ref<engine::SceneObject>> bossHpList;

    /// Enemy-introduction popup (carries RoleIntroductionPanel and a RectTransform) and its slide distance.
    engine::Ref<engine::SceneObject> popupPrefab;
    int moveCount = 0;
    /// Longest slide accepted from data: 1,250 steps, about 21 s each way at 60 frames a second.
    static constexpr int kMaxMoveCount = 10000;
    /// A popup slide is running.
    bool OnOff = false;

    static void Describe(engine::Fields<EnemySpawner>& f);

    static engine::Ref<EnemySpawner> GetInstance() { return instance; }

    /// Adds a killed enemy's points, shows the total and runs the ball's level check with it.
    void IncreaseKillCount(int grade);

    /// Builds the bar for `count` surviving kind-3 enemies: 3 passes of clamp(count, 5, 10) segments.
    engine::Task StartBossHpUI(int count);
    /// After a boss hit: shows `hp` and destroys the segments at positions `hp` and beyond.
    void BossHpUIChange(int hp);

    /// Fills the popup for enemy kind `name`, then slides it unless a slide is running.
    void PopupProperty(int name);
    void PopupEffect();

    /// The stages; each runs at once up to its first wait and starts the next at its hand-over index.
    engine::Task SpawnEnemy();
    engine::Task SpawnEnemy2();
    engine::Task SpawnEnemy3();
    engine::Task SpawnEnemy4();
    engine::Task SpawnEnemy5();
    /// A spawn point: whole x in [-40, 40), whole y in [-25, 25), z 0.
    engine::Vec3 RandomPosstion();

protected:
    void Awake() override;
    void Start() override;

private:
    void Initialize();
    engine::Task StartTranslationEffectDown(engine::Ref<engine::SceneObject> obj, int change);
    engine::Task StartTranslationEffectUp(engine::Ref<engine::SceneObject> obj, int change);
    /// Takes a pooled copy of `kind`, places it at a fresh spawn point and activates it.
    void SpawnOne(int kind);
};
