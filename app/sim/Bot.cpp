#include "app/sim/Bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/ui/Button.h"
#include "game/control/ObjectPooling.h"
#include "game/enemy/BossEnemy.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemySpawner.h"
#include "game/input/ControllerManager.h"
#include "game/player/Player.h"
#include "game/ui/SkillednessUI.h"

namespace sim {

namespace {

// Unscaled seconds the bot waits before pressing a menu or end-panel button, as a person would.
// After a lost game the rewarded video may come first and lead back to the menu by itself; the
// game-over panel's button is pressed only when nothing has happened by then.
constexpr double kMenuPause = 1.5;
constexpr double kWinPause = 3.0;
constexpr double kLostPause = 12.0;

// The arena's inner bounds (walls at x +-46 and y +-31, 2 units thick).
constexpr float kHalfWidth = 45;
constexpr float kHalfHeight = 30;
constexpr float kWallMargin = 6;

// Skill slots of the game scene's skill buttons.
constexpr int kOrbsSlot = 0;
constexpr int kPotionSlot = 1;
constexpr int kBulletSlot = 2;

/// Speed margin kept over an armour before the bot counts on beating it: the ball slows a little
/// on its way in, and the attack value is the speed truncated.
constexpr float kBeatMargin = 1.5f;

constexpr float kSatelliteTurn = 50 * 0.017453292f;  // radians a second

bool HurtsOnLoss(int armour) { return armour == 10 || armour == 20 || armour == 30; }

engine::Vec2 Unit(engine::Vec2 v) { return v.Normalized(); }

}  // namespace

engine::Vec2 Bot::Seen::At(float t) const {
    if (!satellite) return position + velocity * t;
    const engine::Vec2 r = position - orbitCentre;
    const float a = kSatelliteTurn * t;
    const engine::Vec2 turned{r.x * std::cos(a) - r.y * std::sin(a), r.x * std::sin(a) + r.y * std::cos(a)};
    return orbitCentre + orbitCentreVelocity * t + turned;
}

Bot::Bot(engine::Engine& engine) : engine_(engine) {
    auto previous = engine_.onSceneLoaded;
    engine_.onSceneLoaded = [this, previous](engine::Scene& s) {
        if (previous) previous(s);
        ++sceneLoads_;
    };
}

void Bot::RunFor(double seconds, float frameDelta, int stopAfterGames) {
    if (engine::Time::SaneDelta(frameDelta) <= 0) return;  // no frame would ever advance the clock
    const double end = engine::Time::unscaledTime() + seconds - 1e-9;
    while (!engine::Application::IsQuitting() && engine::Time::unscaledTime() < end) {
        Step();
        if (stopAfterGames > 0 && games_.size() >= static_cast<size_t>(stopAfterGames) &&
            games_[stopAfterGames - 1].outcome != Game::Outcome::Running && scene_ && scene_->name == "MainInterface")
            break;
        engine_.Frame(frameDelta);
    }
    if (!games_.empty() && games_.back().outcome == Game::Outcome::Running) UpdateGameRecord();
}

int Bot::GamesEnded() const {
    int n = 0;
    for (const Game& g : games_) n += g.outcome != Game::Outcome::Running;
    return n;
}

void Bot::Step() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (sceneLoads_ != seenLoads_ || active != scene_) {
        seenLoads_ = sceneLoads_;
        OnSceneChanged(active);
    }
    if (!scene_) return;
    if (scene_->name == "MainInterface")
        PlayMenu();
    else if (scene_->name == "SampleScene")
        PlayGame();
}

void Bot::OnSceneChanged(engine::Scene* scene) {
    if (!games_.empty() && games_.back().outcome == Game::Outcome::Running && inGame_) UpdateGameRecord();
    scene_ = scene;
    sceneSince_ = engine::Time::unscaledTime();
    pressedStart_ = false;
    pressedEnd_ = false;
    endSeenAt_ = -1;
    inGame_ = false;
    ball_ = nullptr;
    overPanel_ = nullptr;
    winPanel_ = nullptr;
    bulletsParent_ = nullptr;
    skills_ = nullptr;
    boss_ = nullptr;
    chargeMode_ = ChargeMode::None;
    chargeTarget_ = nullptr;
    Feed({0, 0});
    if (!scene_ || scene_->name != "SampleScene") return;

    inGame_ = true;
    gameStartTime_ = engine::Time::time();
    Game g;
    g.startedAt = engine::Time::unscaledTime();
    games_.push_back(g);
    ball_ = engine::Ref<engine::SceneObject>(engine::SceneObject::FindWithTag("Player"));
    overPanel_ = engine::Ref<engine::SceneObject>(Named("GameOverPanel"));
    winPanel_ = engine::Ref<engine::SceneObject>(Named("WinPanel"));
    bulletsParent_ = engine::Ref<engine::SceneObject>(Named("EnemyBullets"));
    if (engine::SceneObject* ui = Named("SkillButtons")) skills_ = engine::Ref<SkillednessUI>(ui->GetComponent<SkillednessUI>());
}

engine::SceneObject* Bot::Named(const std::string& name) const {
    if (!scene_) return nullptr;
    for (auto& o : scene_->Objects())
        if (o->name == name && o->IsAlive()) return o.get();
    return nullptr;
}

void Bot::PlayMenu() {
    if (pressedStart_ || engine::Time::unscaledTime() - sceneSince_ < kMenuPause) return;
    engine::SceneObject* start = Named("StartButton");
    auto* button = start ? start->GetComponent<engine::Button>() : nullptr;
    if (!button || !start->activeInHierarchy()) return;
    pressedStart_ = true;
    engine::Trace::Event("bot", {{"action", "press"}, {"button", start->name}});
    button->Press();
}

void Bot::PlayGame() {
    if (games_.empty()) return;
    Game& g = games_.back();
    if (g.outcome == Game::Outcome::Running) {
        UpdateGameRecord();
        if (overPanel_ && overPanel_->activeSelf())
            Finish(Game::Outcome::Lost);
        else if (winPanel_ && winPanel_->activeSelf())
            Finish(Game::Outcome::Won);
    }
    if (g.outcome != Game::Outcome::Running) {
        Feed({0, 0});
        const double pause = g.outcome == Game::Outcome::Won ? kWinPause : kLostPause;
        if (!pressedEnd_ && engine::Time::unscaledTime() - endSeenAt_ >= pause) {
            const char* name = g.outcome == Game::Outcome::Won ? "WinButton" : "GameOverButton";
            engine::SceneObject* o = Named(name);
            auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
            if (button && o->activeInHierarchy()) {
                pressedEnd_ = true;
                engine::Trace::Event("bot", {{"action", "press"}, {"button", name}});
                button->Press();
            }
        }
        return;
    }
    if (engine::Time::timeScale() == 0 || !ball_) return;
    LookAround();
    Steer();
    UseSkills();
}

void Bot::Finish(Game::Outcome outcome) {
    Game& g = games_.back();
    g.outcome = outcome;
    endSeenAt_ = engine::Time::unscaledTime();
    engine::Trace::Event("bot", {{"action", "end"},
                                 {"game", static_cast<int>(games_.size())},
                                 {"outcome", outcome == Game::Outcome::Won ? "won" : "lost"},
                                 {"gameTime", std::round(g.gameTime * 1000) / 1000},
                                 {"level", g.level},
                                 {"killCount", g.killCount},
                                 {"bossReached", g.bossReached},
                                 {"bossHp", g.bossHp}});
}

void Bot::UpdateGameRecord() {
    Game& g = games_.back();
    g.gameTime = engine::Time::time() - gameStartTime_;
    if (auto player = Player::GetInstance()) {
        g.level = std::min(player->i, 5);
        g.hitPoints = player->GetPlayerHp();
    }
    if (auto spawner = EnemySpawner::GetInstance()) {
        g.killCount = spawner->killCount;
        if (!spawner->isSpawnEnemy) g.bossReached = true;
    }
    if (BossEnemy* boss = boss_.Get()) {
        g.bossHp = boss->GetHp();
        g.bossHpMax = boss->GetHpMax();
    }
}

void Bot::Feed(engine::Vec2 stick) {
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input) return;
    input->EnsureGamepad().SetLeftStick(stick);
}

void Bot::LookAround() {
    enemies_.clear();
    bullets_.clear();
    const float dt = engine::Time::deltaTime();
    std::unordered_map<const engine::SceneObject*, engine::Vec2> now;
    auto add = [&](engine::SceneObject& o) {
        Enemy* e = o.GetComponent<Enemy>();
        if (!e) return;
        Seen s;
        s.object = &o;
        s.position = o.transform().Position().XY();
        // Steering moves most enemies by their transforms, not their bodies: take the motion from
        // the last two looks.
        if (auto it = lastSeen_.find(&o); it != lastSeen_.end() && dt > 0)
            s.velocity = (s.position - it->second) / dt;
        now[&o] = s.position;
        s.armour = e->ac;
        s.grade = e->grade;
        if (o.CompareTag("EnemyBoss")) {
            if (auto* boss = o.GetComponent<BossEnemy>()) {
                s.boss = true;
                s.armour = std::max(boss->GetAc(), 7);
                boss_ = engine::Ref<BossEnemy>(boss);
            }
        }
        // A fast jump (a respawned copy, a satellite placed on its ring) is not motion.
        if (s.velocity.Length() > 60) s.velocity = {};
        enemies_.push_back(s);
    };
    if (auto pool = ObjectPooling::GetObjectPooling()) {
        for (engine::Transform* c : pool->transform().Children()) {
            engine::SceneObject& o = c->gameObject();
            if (!o.activeSelf()) continue;
            add(o);
            // The boss's satellites are its children.
            if (o.CompareTag("EnemyBoss")) {
                const Seen boss = enemies_.back();
                for (engine::Transform* s : o.transform().Children()) {
                    if (!s->gameObject().activeSelf()) continue;
                    add(s->gameObject());
                    enemies_.back().satellite = true;
                    enemies_.back().orbitCentre = boss.position;
                    enemies_.back().orbitCentreVelocity = boss.velocity;
                }
            }
        }
    }
    lastSeen_.swap(now);
    if (bulletsParent_) {
        for (engine::Transform* c : bulletsParent_->transform().Children()) {
            Seen b;
            b.position = c->Position().XY();
            b.velocity = c->Up() * 14.0f;
            bullets_.push_back(b);
        }
    }
}

void Bot::Steer() {
    engine::Transform& ball = ball_->transform();
    const engine::Vec2 p = ball.Position().XY();
    auto* body = ball_->GetComponent<engine::RigidBody2D>();
    const engine::Vec2 v = body ? body->Velocity() : engine::Vec2{};
    const float speed = v.Length();
    const float ballRadius = 0.5f * ball.LocalScale().x;

    // The speed the ball can reach with the current push: force / (mass x drag); the drag also
    // sets how fast it gets there (the velocity approaches the pushed one by e^(-drag t)).
    float topSpeed = 8;
    float drag = 0.5f;
    if (auto cm = ControllerManager::GetInstance(); cm && body && body->mass > 0 && body->linearDrag > 0) {
        topSpeed = cm->speed / (body->mass * body->linearDrag);
        drag = body->linearDrag;
    }
    // Where the ball is after `t` seconds of pushing toward `u`, and how fast it goes then.
    auto ballAt = [&](engine::Vec2 u, float t) {
        const engine::Vec2 top = u * topSpeed;
        const float k = std::exp(-drag * t);
        return p + top * t + (v - top) * ((1 - k) / drag);
    };
    auto velocityAt = [&](engine::Vec2 u, float t) {
        const engine::Vec2 top = u * topSpeed;
        return top + (v - top) * std::exp(-drag * t);
    };
    auto beats = [](float contact, int armour) { return contact > static_cast<float>(armour) + kBeatMargin; };
    // Seconds to cover `distance` pushing straight on from `along` units per second (at most 5).
    auto timeTo = [&](float along, float distance) {
        float t = 0;
        while (t < 5) {
            t += 0.05f;
            const float covered = topSpeed * t + (along - topSpeed) * (1 - std::exp(-drag * t)) / drag;
            if (covered >= distance) break;
        }
        return t;
    };

    // Target: the enemy worth the most points per second of chase among those the ball would beat
    // on arrival. Heavy armour (the boss, and armour 30 once the ball's top speed is well above it)
    // takes more: a run-up to the far side of the arena, then a straight charge, until the charge
    // lands, misses or takes too long. Once the boss is in, only the boss counts; before, armour 30
    // comes first whenever the ball is fast enough for it, as every kind-3 enemy left alive at the
    // boss's arrival makes the boss stronger.
    const Seen* prey = nullptr;
    for (const Seen& e : enemies_)
        if (e.boss) prey = &e;
    if (!prey && topSpeed > 1.5f * (30 + kBeatMargin)) {
        float nearest = 1e30f;
        for (const Seen& e : enemies_) {
            if (e.armour < 30 || e.satellite) continue;
            if (e.object == chargeTarget_) {
                prey = &e;
                break;
            }
            const float d = engine::Vec2::Distance(p, e.position);
            if (d < nearest) {
                nearest = d;
                prey = &e;
            }
        }
    }
    const Seen* target = nullptr;
    bool runUp = false;
    auto arrivalSpeed = [&](const Seen& e, float& run) {
        const engine::Vec2 off = e.position - p;
        // Moving away first has to be undone: the sum below counts it as a negative start.
        const float along = engine::Vec2::Dot(v, Unit(off));
        run = timeTo(along, std::max(off.Length() - ballRadius - 0.5f, 0.0f));
        return topSpeed + (along - topSpeed) * std::exp(-drag * run);
    };
    if (prey) {
        const double now = engine::Time::time();
        const int bossHp = prey->boss && boss_ ? boss_->GetHp() : 0;
        if (prey->object != chargeTarget_) chargeMode_ = ChargeMode::None;
        chargeTarget_ = prey->object;
        if (chargeMode_ == ChargeMode::Charge) {
            // Called off too when the ball comes in too slow (whatever is in the way costs speed).
            float run = 0;
            const bool tooSlow = engine::Vec2::Distance(p, prey->position) < 9 && !beats(arrivalSpeed(*prey, run), prey->armour);
            if (bossHp != bossHpSeen_ || now > chargeUntil_ || tooSlow) chargeMode_ = ChargeMode::None;
        }
        if (chargeMode_ == ChargeMode::RunUp && (engine::Vec2::Distance(p, runUpPoint_) < 5 || now > chargeUntil_)) {
            chargeMode_ = ChargeMode::Charge;
            chargeUntil_ = now + 4;
        }
        if (chargeMode_ == ChargeMode::None) {
            float run = 0;
            if (beats(arrivalSpeed(*prey, run), prey->armour)) {
                chargeMode_ = ChargeMode::Charge;
                chargeUntil_ = now + 4;
            } else {
                // The point of the arena farthest from the prey, kept off the walls.
                chargeMode_ = ChargeMode::RunUp;
                chargeUntil_ = now + 5;
                float farthest = -1;
                for (int ix = -1; ix <= 1; ++ix)
                    for (int iy = -1; iy <= 1; ++iy) {
                        const engine::Vec2 c{static_cast<float>(ix) * (kHalfWidth - 9),
                                             static_cast<float>(iy) * (kHalfHeight - 8)};
                        const float d = engine::Vec2::Distance(c, prey->position);
                        if (d > farthest) {
                            farthest = d;
                            runUpPoint_ = c;
                        }
                    }
            }
        }
        bossHpSeen_ = bossHp;
        if (chargeMode_ == ChargeMode::Charge)
            target = prey;
        else
            runUp = true;
    } else {
        chargeMode_ = ChargeMode::None;
        chargeTarget_ = nullptr;
        float best = 0;
        for (const Seen& e : enemies_) {
            float run = 0;
            if (!beats(arrivalSpeed(e, run), e.armour)) continue;
            // Turning round costs time, so enemies ahead win over ones behind.
            const float along = engine::Vec2::Dot(v, Unit(e.position - p));
            const float t = run + std::max(0.0f, speed - along) / std::max(topSpeed * drag, 0.5f) * 0.5f;
            const float score = (static_cast<float>(e.grade) + 1) / (t + 0.5f);
            if (score > best) {
                best = score;
                target = &e;
            }
        }
    }

    // Threats near enough to matter in the next second. During a charge at the boss its
    // satellites are obstacles too: every one in the way, killed or not, takes speed off the ball
    // (they are heavy).
    struct Threat {
        const Seen* seen;
        float radius;
        int armour;  ///< -1: always a threat (bullets, obstacles)
        float weight;
    };
    std::vector<Threat> threats;
    const float reach = 6 + speed * 1.2f;
    const bool charging = target && target == prey;
    for (const Seen& e : enemies_) {
        if (&e == target) continue;
        if (engine::Vec2::Distance(p, e.position) > reach + 10) continue;
        if (e.boss || HurtsOnLoss(e.armour))
            threats.push_back({&e, ballRadius + (e.boss ? 1.6f : 0.6f) + 0.7f, e.armour, 1});
        else if (charging)
            threats.push_back({&e, ballRadius + 0.9f, -1, 0.35f});
    }
    for (const Seen& b : bullets_) {
        if (engine::Vec2::Distance(p, b.position) > reach + 14) continue;
        threats.push_back({&b, ballRadius + 0.2f + 0.6f, -1, 1});
    }

    // The preferred push: toward the target (led by its motion), to the run-up point, or round the
    // arena's middle; it corrects the velocity that points elsewhere, so turns waste less speed.
    engine::Vec2 want;
    if (target) {
        // Aim where the target will be when the ball gets there.
        engine::Vec2 aim = target->position;
        for (int i = 0; i < 3; ++i) {
            const engine::Vec2 dir = Unit(aim - p);
            const float t = timeTo(std::max(engine::Vec2::Dot(v, dir), 0.0f), engine::Vec2::Distance(p, aim));
            aim = target->At(std::min(t, 1.5f));
        }
        want = Unit(aim - p);
    } else if (runUp) {
        want = Unit(runUpPoint_ - p);
    } else {
        const float angle = std::atan2(p.y / 16, p.x / 26);
        const engine::Vec2 ahead{26 * std::cos(angle + 0.6f), 16 * std::sin(angle + 0.6f)};
        want = Unit(ahead - p);
    }
    const engine::Vec2 preferred = Unit(want * std::max(topSpeed, 1.0f) - v * 0.8f);

    // Try pushing in 24 directions and the preferred one; keep the one whose next second stays
    // clear of threats and walls and that is closest to the preferred push.
    constexpr int kDirections = 24;
    constexpr float kTimes[] = {0.2f, 0.45f, 0.7f, 1.0f};
    engine::Vec2 choice = speed > 0.1f ? Unit(v) : engine::Vec2{1, 0};
    float bestCost = 1e30f;
    for (int k = 0; k <= kDirections; ++k) {
        engine::Vec2 u;
        if (k < kDirections) {
            const float a = static_cast<float>(k) * 6.2831853f / kDirections;
            u = {std::cos(a), std::sin(a)};
        } else {
            u = preferred;
        }
        float cost = 0;
        for (float t : kTimes) {
            const engine::Vec2 at = ballAt(u, t);
            const float weight = 1.3f - t;
            for (const Threat& th : threats) {
                const engine::Vec2 q = th.seen->At(t);
                const float d = engine::Vec2::Distance(at, q);
                if (d >= th.radius) continue;
                // An armoured enemy met fast enough is prey, not a threat.
                if (th.armour >= 0 && beats(velocityAt(u, t).Length(), th.armour)) continue;
                const float depth = (th.radius - d) / th.radius;
                cost += (60 * depth * depth * weight + 20 * weight) * th.weight;
            }
            const float outX = std::max(0.0f, std::abs(at.x) - (kHalfWidth - 1.5f));
            const float outY = std::max(0.0f, std::abs(at.y) - (kHalfHeight - 1.5f));
            cost += (outX + outY) * 4 * weight;
        }
        // Follow the preferred push as closely as the threats allow.
        cost += (1 - engine::Vec2::Dot(u, preferred)) * 12;
        if (cost < bestCost) {
            bestCost = cost;
            choice = u;
        }
    }
    Feed(choice);
}

void Bot::UseSkills() {
    SkillednessUI* ui = skills_.Get();
    if (!ui || ui->skillednessStruct.size() < 3) return;
    auto ready = [ui](int slot) {
        const SkillednessStruct& s = ui->skillednessStruct[static_cast<size_t>(slot)];
        return !s.whetherItIsCooling && s.button && s.button->gameObject().activeInHierarchy();
    };
    auto press = [this, ui](int slot) {
        engine::Button& b = *ui->skillednessStruct[static_cast<size_t>(slot)].button;
        engine::Trace::Event("bot", {{"action", "skill"}, {"slot", slot}});
        ++games_.back().skillPresses;
        b.Press();
    };
    auto ball = Player::GetInstance();
    const auto* body = ball_->GetComponent<engine::RigidBody2D>();
    const float speed = body ? body->Velocity().Length() : 0;
    const engine::Vec2 p = ball_->transform().Position().XY();

    int near = 0, nearHarm = 0;
    for (const Seen& e : enemies_) {
        const float d = engine::Vec2::Distance(p, e.position);
        if (d > 8) continue;
        ++near;
        if ((e.boss || HurtsOnLoss(e.armour)) && speed <= static_cast<float>(e.armour) + kBeatMargin) ++nearHarm;
    }
    // Orbs fight with the ball's own speed: worth it when the ball is fast and prey is near.
    if (ready(kOrbsSlot) && near >= 2 && nearHarm == 0 && speed > 6) press(kOrbsSlot);
    // The potion turns kills into healing instead of points: for a hurt ball, and sooner in the
    // boss fight, where points no longer matter.
    const int potionBelow = boss_ ? 16 : 13;
    if (ready(kPotionSlot) && ball && ball->GetPlayerHp() < potionBelow && near >= 1) press(kPotionSlot);
    // The giant bullet beats every ordinary enemy: fire when something dangerous is around.
    int harmful = 0;
    for (const Seen& e : enemies_)
        if (!e.boss && HurtsOnLoss(e.armour) && speed <= static_cast<float>(e.armour) + kBeatMargin) ++harmful;
    if (ready(kBulletSlot) && harmful >= 1 && speed > 3) press(kBulletSlot);
}

std::string Bot::Summary() const {
    std::string out;
    int n = 0;
    for (const Game& g : games_) {
        ++n;
        const char* outcome = g.outcome == Game::Outcome::Won ? "won" : g.outcome == Game::Outcome::Lost ? "lost" : "still running";
        out += fmt::format("game {}: {} after {:.1f} s of play; level {}, kill count {}, {} hit points; ", n, outcome,
                           g.gameTime, g.level, g.killCount, g.hitPoints);
        if (g.bossReached)
            out += fmt::format("boss reached, boss hit points {} of {}", g.bossHp, g.bossHpMax);
        else
            out += "boss not reached";
        out += fmt::format("; {} skill presses\n", g.skillPresses);
    }
    if (games_.empty()) out = "no game played\n";
    return out;
}

}  // namespace sim
