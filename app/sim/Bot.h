#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector.h"

namespace engine {
class Button;
class Engine;
class Scene;
}  // namespace engine
class BossEnemy;
class SkillednessUI;

namespace sim {

/// A simple built-in player for headless runs. Before every frame it looks at the loaded scene and
/// acts as a player would: on the main interface it presses the start button, in the game it steers
/// the ball through the gamepad's left stick (toward enemies its speed beats, away from those that
/// would hurt it, across enemy bullets' paths, off the walls), presses the skill buttons when they
/// are ready, and presses the end panels' buttons once a game is over. It only reads the game's
/// state and feeds input and button presses; it changes nothing else.
class Bot {
public:
    /// What one game in the game scene came to.
    struct Game {
        enum class Outcome { Running, Lost, Won };
        Outcome outcome = Outcome::Running;
        double startedAt = 0;    ///< unscaled seconds since the run began
        double gameTime = 0;     ///< scaled seconds played in the game scene
        int level = 0;           ///< the ball's player level reached (0..5)
        int killCount = 0;       ///< the spawner's kill count
        int hitPoints = 0;       ///< the ball's hit points at the end
        bool bossReached = false;
        int bossHp = -1;         ///< the boss's hit points at the end (-1: never came)
        int bossHpMax = -1;
        int skillPresses = 0;
    };

    explicit Bot(engine::Engine& engine);

    /// Runs frames of `frameDelta` for `seconds` of unscaled time (or until the game quits),
    /// deciding before each one. With `stopAfterGames` above 0 it also stops once that many games
    /// have ended and the main interface has opened again.
    void RunFor(double seconds, float frameDelta, int stopAfterGames = 0);
    /// One decision, taken before a frame.
    void Step();

    const std::vector<Game>& Games() const { return games_; }
    /// Games that came to a game over or a win.
    int GamesEnded() const;
    /// One line per game, for the run's output.
    std::string Summary() const;

private:
    struct Seen {
        const engine::SceneObject* object = nullptr;  ///< for telling enemies apart between frames only
        engine::Vec2 position;
        engine::Vec2 velocity;
        int armour = 0;
        int grade = 0;
        bool boss = false;
        /// Boss satellites turn round the boss at 50 degrees a second (1 degree a physics step).
        bool satellite = false;
        engine::Vec2 orbitCentre;
        engine::Vec2 orbitCentreVelocity;
        /// Where it is expected `t` seconds from now.
        engine::Vec2 At(float t) const;
    };

    void OnSceneChanged(engine::Scene* scene);
    void PlayMenu();
    void PlayGame();
    void Steer();
    void UseSkills();
    void Finish(Game::Outcome outcome);
    void UpdateGameRecord();
    void Feed(engine::Vec2 stick);
    void LookAround();
    engine::SceneObject* Named(const std::string& name) const;

    engine::Engine& engine_;
    long sceneLoads_ = 0;  ///< scenes activated so far (counted by the engine's callback)
    long seenLoads_ = 0;
    engine::Scene* scene_ = nullptr;
    bool inGame_ = false;
    double sceneSince_ = 0;  ///< unscaled time at which the current scene became active
    bool pressedStart_ = false;
    double endSeenAt_ = -1;  ///< unscaled time at which the current game's end panel appeared
    bool pressedEnd_ = false;
    double gameStartTime_ = 0;
    /// Charging heavy armour: a run-up away from it, then a straight charge.
    enum class ChargeMode { None, RunUp, Charge };
    ChargeMode chargeMode_ = ChargeMode::None;
    const engine::SceneObject* chargeTarget_ = nullptr;  ///< compared, never followed
    double chargeUntil_ = 0;
    engine::Vec2 runUpPoint_;
    int bossHpSeen_ = 0;
    std::vector<Seen> enemies_;
    std::unordered_map<const engine::SceneObject*, engine::Vec2> lastSeen_;
    std::vector<Seen> bullets_;
    std::vector<Game> games_;
    engine::Ref<engine::SceneObject> ball_;
    engine::Ref<engine::SceneObject> bulletsParent_;
    engine::Ref<engine::SceneObject> overPanel_;
    engine::Ref<engine::SceneObject> winPanel_;
    engine::Ref<SkillednessUI> skills_;
    engine::Ref<BossEnemy> boss_;
};

}  // namespace sim
