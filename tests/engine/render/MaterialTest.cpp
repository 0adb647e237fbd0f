#include "DrawTestSupport.h"
#include "engine/render/Material.h"

using namespace engine;
using namespace drawtest;

namespace {

class Materials : public DrawTest {};

TEST_F(Materials, LoadsLookColourAndFloatsFromJson) {
    Ref<Material> wipe = Assets::Load<Material>("materials/wipe.json");
    ASSERT_TRUE(wipe);
    EXPECT_EQ(wipe->look, Material::Look::Wipe);
    EXPECT_EQ(wipe->from, Material::Edge::Left);
    // GetFloat also gives 0 for an unknown name, so HasFloat is what proves the value was loaded.
    EXPECT_TRUE(wipe->HasFloat("_LerpSlider"));
    EXPECT_EQ(wipe->GetFloat("_LerpSlider"), 0);
    Ref<Material> reveal = Assets::Load<Material>("materials/reveal.json");
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->look, Material::Look::Reveal);
    EXPECT_FLOAT_EQ(reveal->GetFloat("_Silder"), 0.6f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(Materials, FloatsReadBackAndAreSharedThroughTheAssetStore) {
    Ref<Material> a = Assets::Load<Material>("materials/wipe.json");
    Ref<Material> b = Assets::Load<Material>("materials/wipe.json");
    ASSERT_EQ(a, b);
    // Both references point to one object, so setting a float changes it for each user of that
    // path.
    a->SetFloat("_LerpSlider", 0.01f);
    EXPECT_EQ(b->GetFloat("_LerpSlider"), 0.01f);
    EXPECT_FALSE(a->HasFloat("_Other"));
    EXPECT_EQ(a->GetFloat("_Other"), 0);
}

TEST_F(Materials, VisibleFractionFollowsTheLook) {
    struct Case {
        Material::Look look;
        const char* name;
        float value;
        float want;
    } cases[] = {
        {Material::Look::Wipe, "_LerpSlider", 0, 0},       {Material::Look::Wipe, "_LerpSlider", 0.5f, 0.5f},
        {Material::Look::Wipe, "_LerpSlider", 1.3f, 1},    {Material::Look::Reveal, "_Silder", 0.6f, 0},
        {Material::Look::Reveal, "_Silder", 0.5f, 0.5f},   {Material::Look::Reveal, "_Silder", 0.38f, 1},
        {Material::Look::Plain, "_LerpSlider", 0, 1},
    };
    for (const auto& c : cases) {
        Ref<Material> m = Material::Create(c.look);
        // Reveal runs downwards from hidden to shown: 0.5 gives (0.6 - 0.5) / (0.6 - 0.4) = 0.5,
        // and 0.38 gives 1.1, capped at 1. The Wipe rows use the value itself, and Plain is fully
        // visible even at 0.
        m->hiddenAt = 0.6f;
        m->shownAt = 0.4f;
        m->SetFloat(c.name, c.value);
        EXPECT_NEAR(m->VisibleFraction(), c.want, 1e-5) << Material::LookName(c.look) << " at " << c.value;
    }
}

TEST_F(Materials, DestroyedMaterialIsNoLongerAlive) {
    Ref<Material> m = Assets::Load<Material>("materials/wipe.json");
    ASSERT_TRUE(m);
    // A name before :: is looked up among namespaces and types only, so this is the namespace and
    // not the fixture's engine member.
    engine::Destroy(m.Get());
    EXPECT_TRUE(m) << "alive until the end of the frame";
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(m);
    EXPECT_THROW(m->SetFloat("_LerpSlider", 1), MissingReference);
}

TEST_F(Materials, MissingOrBrokenFileGivesAMagentaStandInAndOneError) {
    for (const char* path : {"materials/none.json", "bad/broken_material.json"}) {
        // Cleared for each path, so the count is per file. The check after the loop therefore sees
        // only the last file's error, and the order of the paths matters.
        log.Clear();
        Ref<Material> m = Assets::Load<Material>(path);
        ASSERT_TRUE(m) << path;
        EXPECT_TRUE(m->placeholder);
        EXPECT_EQ(m->color, (Color{1, 0, 1, 1}));
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << path;
        EXPECT_TRUE(log.Contains(path)) << path;
    }
    EXPECT_TRUE(log.Contains("sparkle"));
}

}  // namespace
