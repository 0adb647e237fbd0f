// Lens sizes, particle counts and outline rings from scene data, read through the scene loader:
// out-of-range values are brought within bounds with a warning naming the object and field, and a
// frame draws with bounded work.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>

#include "DrawTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/WorldText.h"

using namespace engine;
using namespace drawtest;

namespace {

namespace fs = std::filesystem;

// Writes the bounds fixture with `value` put in component field `field` of object `object`.
std::string FixtureWith(const std::string& object, const std::string& field, const nlohmann::json& value) {
    std::ifstream in(Fixture("bounds.json"));
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& o : scene["objects"])
        if (o["id"] == object) o["components"][0][field] = value;
    fs::path file = fs::temp_directory_path() / ("quorvel_bounds_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << scene.dump();
    return file.string();
}

class DataBounds : public DrawTest {
protected:
    void Load(const std::string& object, const std::string& field, const nlohmann::json& value) {
        std::string file = FixtureWith(object, field, value);
        ASSERT_TRUE(engine.LoadSceneNow(file, LoadSceneMode::Single));
        fs::remove(file);
        camera = SceneObject::Find("Main Camera")->GetComponent<Camera>();
        rig = SceneObject::Find("CMV Camera")->GetComponent<VirtualCamera>();
        text = SceneObject::Find("SpeedText")->GetComponent<WorldText>();
        sparks = SceneObject::Find("Sparks")->GetComponent<ParticleEmitter>();
    }
    /// One frame, drawn (offscreen frames are drawn only when looked at).
    void DrawFrame() {
        Draw();
        (void)At(0, 0);
    }
    Camera* camera = nullptr;
    VirtualCamera* rig = nullptr;
    WorldText* text = nullptr;
    ParticleEmitter* sparks = nullptr;
};

// The outline's rings and each ring's 16 copies, and the text itself.
constexpr int kMostCopies = WorldText::kMaxRings * 16 + 1;

struct LensCase {
    const char* name;
    const char* object;  // fixture id
    const char* objectName;
    double size;
    bool warned;
};

class DegenerateLens : public DataBounds, public ::testing::WithParamInterface<LensCase> {};

TEST_P(DegenerateLens, IsBoundedAndAFrameDrawsWithBoundedWork) {
    const LensCase& c = GetParam();
    Load(c.object, "orthographicSize", c.size);
    DrawFrame();
    EXPECT_EQ(Warned(log, c.objectName, "orthographicSize"), c.warned) << c.size;
    for (float size : {camera->orthographicSize, rig->orthographicSize}) {
        EXPECT_GE(size, Camera::kMinLensSize);
        EXPECT_LE(size, Camera::kMaxLensSize);
    }
    EXPECT_LE(text->LastDrawCount(), kMostCopies);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    if (!c.warned) {
        EXPECT_FLOAT_EQ(camera->orthographicSize, static_cast<float>(c.size));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DegenerateLens,
    ::testing::Values(LensCase{"RigZero", "rig", "CMV Camera", 0, true},
                      LensCase{"RigNegative", "rig", "CMV Camera", -9, true},
                      LensCase{"RigTiny", "rig", "CMV Camera", 1e-30, true},
                      LensCase{"RigBelowTheLeast", "rig", "CMV Camera", 0.5, true},
                      LensCase{"RigHuge", "rig", "CMV Camera", 1e30, true},
                      LensCase{"RigLargestFloat", "rig", "CMV Camera", 3.4e38, true},
                      LensCase{"CameraZero", "cam", "Main Camera", 0, true},
                      LensCase{"CameraNegative", "cam", "Main Camera", -9, true},
                      LensCase{"CameraTiny", "cam", "Main Camera", 1e-30, true},
                      LensCase{"CameraHuge", "cam", "Main Camera", 1e30, true},
                      // The game's own lens sizes: the menu's, the arena's, the widest level's.
                      LensCase{"GameMenu", "rig", "CMV Camera", 5, false},
                      LensCase{"GameArena", "rig", "CMV Camera", 9, false},
                      LensCase{"GameWidest", "rig", "CMV Camera", 16, false}),
    [](const ::testing::TestParamInfo<LensCase>& i) { return std::string(i.param.name); });

// A plain camera with no rig: a lens set in code after waking to 0, below 0 or to no number still
// draws with bounded work.
TEST_F(DataBounds, LensSetInCodeStillDrawsBounded) {
    Load("cam", "orthographicSize", 5);
    rig->gameObject().SetActive(false);
    for (float size : {0.0f, -9.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        camera->orthographicSize = size;
        DrawFrame();
        EXPECT_LE(text->LastDrawCount(), kMostCopies) << size;
        EXPECT_GT(camera->PixelsPerUnit(), 0) << size;
        EXPECT_LE(camera->PixelsPerUnit(), 100 / (2 * Camera::kMinLensSize)) << size;
    }
}

// A wide outline from data draws at most kMaxRings rings.
TEST_F(DataBounds, WideOutlineDrawsABoundedNumberOfRings) {
    Load("speed", "outlineWidth", 1e30);
    DrawFrame();
    EXPECT_LE(text->LastDrawCount(), kMostCopies);
    Load("speed", "outlineWidth", 5000);
    DrawFrame();
    EXPECT_EQ(text->LastDrawCount(), kMostCopies);
}

struct CountCase {
    const char* name;
    double count;
    int alive;
    bool warned;
};

class ParticleCount : public DataBounds, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ParticleCount, IsBoundedOnLoad) {
    const CountCase& c = GetParam();
    Load("sparks", "count", c.count);
    DrawFrame();
    EXPECT_EQ(Warned(log, "Sparks", "count"), c.warned);
    EXPECT_EQ(sparks->AliveCount(), c.alive);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParticleCount,
    ::testing::Values(CountCase{"FiftyMillion", 5e7, ParticleEmitter::kMaxCount, true},
                      CountCase{"OneBillion", 1e9, ParticleEmitter::kMaxCount, true},
                      CountCase{"JustOverTheMost", ParticleEmitter::kMaxCount + 1, ParticleEmitter::kMaxCount, true},
                      CountCase{"Negative", -5, 0, true},
                      CountCase{"TheMost", ParticleEmitter::kMaxCount, ParticleEmitter::kMaxCount, false},
                      CountCase{"GameSkillBurst", 40, 40, false}),
    [](const ::testing::TestParamInfo<CountCase>& i) { return std::string(i.param.name); });

// Bursts thrown again and again from code never keep more than kMaxAlive particles.
TEST_F(DataBounds, RepeatedBurstsKeepABoundedNumberAlive) {
    Load("sparks", "lifetime", 1e30);
    for (int i = 0; i < 20; ++i) {
        sparks->Play();
        sparks->Emit(ParticleEmitter::kMaxCount);
        DrawFrame();
    }
    EXPECT_EQ(sparks->AliveCount(), ParticleEmitter::kMaxAlive);
}

// A trail whose time never runs out keeps a bounded number of points, however long it moves.
TEST_F(DataBounds, EndlessTrailKeepsABoundedPath) {
    Load("trail", "time", 1e30);
    auto* trail = SceneObject::Find("Ball")->GetComponent<TrailRenderer>();
    for (int i = 0; i < TrailRenderer::kMaxPoints + 200; ++i) {
        trail->transform().SetPosition({static_cast<float>(i % 2), static_cast<float>(i % 3), 0});
        Draw();
    }
    (void)At(0, 0);
    EXPECT_EQ(trail->PositionCount(), TrailRenderer::kMaxPoints);
}

}  // namespace
