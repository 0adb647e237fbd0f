/*
 * Runs the game's waves as a chain of timed routines, from the first enemy to the boss, and owns
 * the kill count, the boss bar and the introduction popup. Each stage takes copies from the pool,
 * places them and switches them on, and starts the next stage partway through or at its last
 * spawn, so stages overlap. The number of kind 3 survivors at the end sets both the boss's hit
 * points and the length of its bar. The popup's two slide routines share OnOff, which admits one
 * slide at a time.
 */
#include "game/enemy/EnemySpawner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/MissingReference.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioController.h"
#include "game/control/FieldRule.h"
#include "game/control/ObjectPooling.h"
#include "game/enemy/BossEnemy.h"
#include "game/enemy/Enemy.h"
#include "game/player/Player.h"
#include "game/ui/RoleIntroductionPanel.h"

QUORVEL_COMPONENT(EnemySpawner);

void EnemySpawner::Describe(engine::Fields<EnemySpawner>& f) {
    f("killCountText", &EnemySpawner::killCountText);
    f("canSpawnEnemy", &EnemySpawner::canSpawnEnemy);
    f("bossHp", &EnemySpawner::bossHp);
    f("bossHpText", &EnemySpawner::bossHpText);
    f("bossHpPrefab", &EnemySpawner::bossHpPrefab);
    f("bossHpPrefabParent", &EnemySpawner::bossHpPrefabParent);
    f("bossHpList", &EnemySpawner::bossHpList);
    f("popupPrefab", &EnemySpawner::popupPrefab);
    f("moveCount", &EnemySpawner::moveCount);
    // The slide takes moveCount / 8 frames each way, and no other popup slides meanwhile.
    FieldRule::Between(f, &EnemySpawner::moveCount, 0, kMaxMoveCount, "the popup's slide distance in canvas units");
}

void EnemySpawner::Awake() { Initialize(); }

void EnemySpawner::Initialize() {
    // No duplicate check: a spawner created later takes over.
    instance = engine::Ref<EnemySpawner>(this);
    killCount = 0;
    isSpawnEnemy = true;
    OnOff = false;
}

void EnemySpawner::Start() {
    // With spawning off the spawner still registers and counts kills, but starts neither music nor
    // waves.
    if (!canSpawnEnemy) return;
    AudioController::IsPlayMusic(AudioController::AudioBgmName::Theme);
    SpawnEnemy();
}

// ---- kill count ----------------------------------------------------------------------------------

void EnemySpawner::IncreaseKillCount(int grade) {
    // The count is a plain 32-bit total with no bound; wrap instead of overflowing.
    killCount = static_cast<int32_t>(static_cast<uint32_t>(killCount) + static_cast<uint32_t>(grade));
    killCountText->SetText(std::to_string(killCount));
    Player::GetInstance()->PlayerLevel(killCount);
}

// ---- boss hit-point bar --------------------------------------------------------------------------

engine::Task EnemySpawner::StartBossHpUI(int count) {
    // The clamp mirrors the boss's own hit-point rule: a count of 7 gives three passes of 7
    // segments, 21 in all, matching 3 x 7 hit points on a fresh boss.
    const int segments = std::clamp(count, 5, 10);
    bossHpText->SetText(std::to_string(3 * segments));
    const engine::Color passColours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 1, 0.745f, 1}};
    for (const engine::Color& colour : passColours) {
        for (int k = 0; k < segments; ++k) {
            engine::SceneObject& segment = engine::Instantiate(*bossHpPrefab);
            segment.transform().SetParent(&*bossHpPrefabParent, false);
            bossHpList.emplace_back(&segment);
            engine::Ref<engine::Image> image(segment.GetComponent<engine::Image>());
            image->color = colour;
            segment.SetActive(true);
            // The bar fills one segment at a time, so 30 segments take about 3 seconds while the
            // caller carries on.
            co_await engine::Delay(0.1);
        }
    }
}

void EnemySpawner::BossHpUIChange(int hp) {
    bossHpText->SetText(std::to_string(hp));
    // Segment k stands for hit point k + 1, so a drop from 21 to 20 destroys index 20. Entries
    // stay in the list to keep that numbering, which is why each is tested first. A negative hp
    // counts as 0 and clears the whole bar.
    for (size_t k = static_cast<size_t>(std::max(hp, 0)); k < bossHpList.size(); ++k)
        if (bossHpList[k]) engine::Destroy(*bossHpList[k]);
}

// ---- enemy-introduction slide --------------------------------------------------------------------

void EnemySpawner::PopupProperty(int name) {
    engine::Ref<RoleIntroductionPanel> panel(popupPrefab->GetComponent<RoleIntroductionPanel>());
    panel->SetRoleIntroduction(name);
    PopupEffect();
}

void EnemySpawner::PopupEffect() {
    // A request during a slide starts no second one, although PopupProperty has already handed the
    // new kind to the panel.
    if (OnOff) return;
    if (!popupPrefab->activeSelf()) popupPrefab->SetActive(true);
    StartTranslationEffectDown(popupPrefab, moveCount);
}

namespace {
constexpr int kSlideStep = 8;

engine::RectTransform& RectOf(const engine::Ref<engine::SceneObject>& obj) {
    engine::Ref<engine::RectTransform> rect(obj->GetComponent<engine::RectTransform>());
    return *rect;
}

void MoveAnchored(const engine::Ref<engine::SceneObject>& obj, float dy) {
    engine::RectTransform& rect = RectOf(obj);
    engine::Vec2 p = rect.AnchoredPosition();
    p.y += dy;
    rect.SetAnchoredPosition(p);
}
}  // namespace

engine::Task EnemySpawner::StartTranslationEffectDown(engine::Ref<engine::SceneObject> obj, int change) {
    OnOff = true;
    int steps = 0;
    // The first step comes before the count is tested: at least one step each way.
    for (;;) {
        ++steps;
        MoveAnchored(obj, -kSlideStep);
        // Integer division sets the travel: a change of 100 gives 12 steps, 96 units. The way up
        // uses the same formula, so the popup returns to where it began.
        if (steps >= change / kSlideStep) break;
        co_await engine::Delay(0.01);
    }
    co_await engine::Delay(3.0);
    // OnOff stays set through the pause and the way back; only the end of the upward slide clears
    // it.
    StartTranslationEffectUp(obj, change);
}

engine::Task EnemySpawner::StartTranslationEffectUp(engine::Ref<engine::SceneObject> obj, int change) {
    int steps = 0;
    for (;;) {
        if (!obj) co_return;  // the popup is gone: the slide ends quietly and stays marked as running
        ++steps;
        MoveAnchored(obj, kSlideStep);
        if (steps >= change / kSlideStep) {
            OnOff = false;
            co_return;
        }
        co_await engine::Delay(0.01);
    }
}

// ---- stages --------------------------------------------------------------------------------------

engine::Vec3 EnemySpawner::RandomPosstion() {
    int x = engine::Random::Range(-40, 40);
    int y = engine::Random::Range(-25, 25);
    return {static_cast<float>(x), static_cast<float>(y), 0};
}

void EnemySpawner::SpawnOne(int kind) {
    engine::SceneObject& copy = ObjectPooling::GetObject(kind);
    // Pooled copies keep the position where they died, so the move comes before switching on.
    copy.transform().SetPosition(RandomPosstion());
    copy.SetActive(true);
}

engine::Task EnemySpawner::SpawnEnemy() {
    co_await engine::Delay(1.1);
    PopupProperty(0);
    for (int i = 0; i < 100; ++i) {
        // Without a usable pooled copy the first stage ends quietly, starting nothing more.
        try {
            SpawnOne(0);
        } catch (const engine::MissingReference&) {
            co_return;
        }
        // The second stage starts about 50 seconds after the first spawn, while this loop goes on
        // with its remaining 49 enemies.
        if (i == 50) SpawnEnemy2();
        co_await engine::Delay(1.0);
    }
}

engine::Task EnemySpawner::SpawnEnemy2() {
    PopupProperty(1);
    for (int i = 0; i < 50; ++i) {
        SpawnOne(1);
        // The last kind 1 enemy, 98 seconds into this stage, brings in the third stage.
        if (i == 49) {
            SpawnEnemy3();
            AudioController::IsPlayMusic(AudioController::AudioBgmName::Theme);
            AudioController::MusicSpeedUp(1);
        }
        co_await engine::Delay(2.0);
    }
}

engine::Task EnemySpawner::SpawnEnemy3() {
    PopupProperty(2);
    for (int i = 0; i < 30; ++i) {
        SpawnOne(2);
        if (i == 20) SpawnEnemy4();
        // Passes 0, 10 and 20 each add one kind 3 enemy, three in total.
        if (i % 10 == 0) SpawnOne(3);
        co_await engine::Delay(5.0);
    }
}

engine::Task EnemySpawner::SpawnEnemy4() {
    PopupProperty(4);
    for (int i = 0; i < 20; ++i) {
        SpawnOne(4);
        // The ring stage begins with the last kind 4 spawn, 152 seconds after the first.
        if (i == 19) SpawnEnemy5();
        co_await engine::Delay(8.0);
    }
}

engine::Task EnemySpawner::SpawnEnemy5() {
    // The ring, centred on the world origin: (0, 7) first, then clockwise 30 degrees apart.
    const float pi = 3.14159265358979f;
    for (int r = 0; r < 12; ++r) {
        float theta = static_cast<float>(r) * pi * 2.0f / 12.0f;
        engine::SceneObject& copy = ObjectPooling::GetObject(3);
        // Sine on x and cosine on y give the clockwise order: r = 3 makes theta pi / 2 and lands
        // at (7, 0).
        copy.transform().SetPosition({7 * std::sin(theta), 7 * std::cos(theta), 0});
        copy.SetActive(true);
        co_await engine::Delay(2.0);
    }

    // Survivors of kind 3 (the ring's and stage 3's) are counted and removed silently.
    engine::Transform& pool = ObjectPooling::GetObjectPooling()->transform();
    // Both passes below work from this list of weak references instead of the pool's live child
    // list, so each child can be tested before use.
    std::vector<engine::Ref<engine::SceneObject>> children;
    children.reserve(pool.Children().size());
    for (engine::Transform* child : pool.Children()) children.emplace_back(&child->gameObject());
    int count = 0;
    for (auto& child : children) {
        // Copies waiting in the queue are inactive and must be skipped, or they would be counted
        // as survivors and queued a second time.
        if (!child || child->name != "3(Clone)" || !child->activeSelf()) continue;
        ++count;
        // Calling Die directly bypasses IncreaseKillCount, so these removals add no points.
        engine::Ref<Enemy>(child->GetComponent<Enemy>())->Die();
    }

    bossHp->SetActive(true);
    StartBossHpUI(count);
    AudioController::MusicSpeedUp(0);
    AudioController::IsPlayMusic(AudioController::AudioBgmName::BossBgm);

    // The flag lets each spawner bring out the boss only once.
    if (isSpawnEnemy) {
        isSpawnEnemy = false;
        for (auto& child : children) {
            // The kind 3 enemies put away above are now inactive, so this pass reaches only the
            // other kinds. It has to finish before the boss is switched on, since an active boss
            // among these children would be returned to the pool as well.
            if (!child || !child->activeSelf()) continue;
            engine::Ref<Enemy>(child->GetComponent<Enemy>())->Die();
        }
        engine::SceneObject& boss = ObjectPooling::GetObject(5);
        // Hit points are set while the boss is still off, so its armour is already valid at its
        // first movement step.
        engine::Ref<BossEnemy>(boss.GetComponent<BossEnemy>())->SetHp(count);
        boss.transform().SetPosition({0, 0, 0});
        boss.SetActive(true);
    }
}
