// The game's own art against the game's own data, measured in the game scene's pictures: the
// drawn size of the ball, the enemies and the giant bullet against their colliders, the floor and
// the walls against the arena, the enemy bullet against the floor at the widest zoom, and the
// speed text over the ball and the fireball at levels 1, 3 and 5. Sizes are pixels over the
// camera's pixels per unit (its orthographic size over half the picture's height).
#include <typeinfo>

#include "ArtScreen.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/control/ObjectPooling.h"

using namespace artscreen;
using engine::Vec2;

namespace {

/// World units of `pixels` on the current picture.
class ArtMatchesData : public GameScreen {
protected:
    void SetUp() override {
        GameScreen::SetUp();
        ShowInterface(false);
    }
    /// Raises the ball to `level` (1..5) through the kill counts of the level table, letting each
    /// zoom-out finish.
    void ReachLevel(int level) {
        ShowInterface(true);  // the level-up's +N popup is on the interface
        const int kills[] = {1, 51, 201, 401, 651};
        for (int l = reached_ + 1; l <= level; ++l) {
            Player::GetInstance()->PlayerLevel(kills[l - 1]);
            Run(3);
        }
        reached_ = std::max(reached_, level);
        ShowInterface(false);
    }
    /// Holds the ball at `speed` to the right for half a second (the fireball comes above 20).
    void Speed(float speed) {
        auto* body = ball->GetComponent<engine::RigidBody2D>();
        for (int i = 0; i < 30; ++i) {
            body->SetVelocity({speed, 0});
            engine_->Frame(kFrame);
        }
        body->SetVelocity({speed, 0});
    }
    /// A pooled enemy of `kind` switched on at `at`, standing still (its steering off).
    engine::SceneObject& PlaceEnemy(int kind, Vec2 at) {
        engine::SceneObject& e = ObjectPooling::GetObject(kind);
        e.transform().SetPosition({at.x, at.y, 0});
        e.SetActive(true);
        for (auto* c : e.GetComponents<engine::Component>())
            if (std::string(typeid(*c).name()).find("EnemyMove") != std::string::npos) c->SetEnabled(false);
        return e;
    }
    float Units(int pixels) { return static_cast<float>(pixels) / PixelsPerUnit(); }

    int reached_ = 0;
};

/// Within `share` of `want`, give or take a pixel and a half for the edges.
void ExpectSize(float got, float want, float share, float pixel, const std::string& what) {
    EXPECT_NEAR(got, want, want * share + 1.5f * pixel) << what << ": drawn " << got << ", data " << want;
}

TEST_F(ArtMatchesData, BallArtIsAsWideAsItsColliderAtEveryLevel) {
    auto* collider = ball->GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(collider, nullptr);
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ReachLevel(level);
        const float scale = ball->transform().LossyScale().x;
        const float diameter = 2 * collider->radius * scale;
        const Vec2 at = ball->transform().Position().XY();
        Look(at, 2.0f * scale);  // close up: about 100 pixels across the ball
        const Box box = CoverBox(*ball);
        ExpectSize(Units(box.Width()), diameter, 0.03f, 1 / PixelsPerUnit(), "ball width");
        ExpectSize(Units(box.Height()), diameter, 0.03f, 1 / PixelsPerUnit(), "ball height");
    }
    EXPECT_FLOAT_EQ(ball->transform().LossyScale().x, 2.1f);  // the level table's last row was reached
}

TEST_F(ArtMatchesData, EveryEnemyKindsArtSpansItsCollider) {
    struct Case {
        int kind;
        float heightShare;  // how far the height may differ from the collider's
    } cases[] = {{0, 0.1f}, {1, 0.1f}, {2, 0.1f}, {3, 0.1f}, {4, 0.1f},
                 {5, 0.12f}};  // the boss's crown and horns stand above its body
    ball->transform().SetPosition({30, 20, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        engine::SceneObject& e = PlaceEnemy(c.kind, {0, 0});
        auto* capsule = e.GetComponent<engine::CapsuleCollider2D>();
        ASSERT_NE(capsule, nullptr);
        const engine::Vec3 scale = e.transform().LossyScale();
        Look({0, 0}, 3);
        const Box box = CoverBox(e);
        Save(Take(), "enemy" + std::to_string(c.kind));
        ExpectSize(Units(box.Width()), capsule->size.x * scale.x, 0.1f, 1 / PixelsPerUnit(), "width");
        ExpectSize(Units(box.Height()), capsule->size.y * scale.y, c.heightShare, 1 / PixelsPerUnit(), "height");
        e.SetActive(false);
    }
}

TEST_F(ArtMatchesData, GiantBulletArtSpansItsCollider) {
    engine::SceneObject* giant = Named("GiantBullet");
    ASSERT_NE(giant, nullptr);
    giant->SetActive(true);
    Run(3.1);  // the charge, then the bullet itself
    engine::SceneObject* look = giant->transform().Find("Bullet") ? &giant->transform().Find("Bullet")->gameObject() : nullptr;
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(look->activeInHierarchy());
    auto* body = giant->GetComponent<engine::RigidBody2D>();
    body->SetVelocity({0, 0});
    const Vec2 at = giant->transform().Position().XY();
    ball->transform().SetPosition({at.x + 20, at.y + 20, 0});
    Look(at, 2);
    const Box box = CoverBox(*look);
    const float collider = giant->GetComponent<engine::CapsuleCollider2D>()->size.x;
    ExpectSize(Units(box.Width()), collider, 0.06f, 1 / PixelsPerUnit(), "giant bullet");
}

TEST_F(ArtMatchesData, GuardianOrbAndFreezeFieldArtSpanTheirColliders) {
    ball->transform().SetPosition({0, 0, 0});
    Named("Amulet")->SetActive(true);
    Run(0.6);  // the orbs come half a second after the switch-on
    engine::SceneObject* orb = Named("GuardianOrb(Clone)");
    ASSERT_NE(orb, nullptr);
    const Vec2 at = orb->transform().Position().XY();
    Look(at, 1.5f);
    const float orbCollider = 2 * orb->GetComponent<engine::CircleCollider2D>()->radius * orb->transform().LossyScale().x;
    // The collider lies between the orb's core and its thin shield ring, which is the edge drawn.
    ExpectSize(Units(CoverBox(*orb).Width()), orbCollider, 0.12f, 1 / PixelsPerUnit(), "guardian orb");
    Named("Amulet")->SetActive(false);

    engine::SceneObject* field = Named("StopEnemy");
    ASSERT_NE(field, nullptr);
    field->transform().SetPosition({0, 0, 0});
    field->SetActive(true);
    auto* look = field->GetComponent<engine::SpriteRenderer>();
    look->color.a = 1;  // the field fades in; measured at full strength
    Look({0, 0}, 5);
    const float fieldCollider = 2 * field->GetComponent<engine::CircleCollider2D>()->radius * field->transform().LossyScale().x;
    ExpectSize(Units(CoverBox(*field).Width()), fieldCollider, 0.05f, 1 / PixelsPerUnit(), "freeze field");
}

TEST_F(ArtMatchesData, FloorTilesAreAsWideAsTheirSpacingAndLeaveNoGap) {
    engine::SceneObject* floor = Named("Floor");
    ASSERT_NE(floor, nullptr);
    std::vector<float> xs, ys;
    float tile = 0;
    Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    for (engine::Transform* t : floor->transform().Children()) {
        const Vec2 at = t->Position().XY();
        xs.push_back(at.x);
        ys.push_back(at.y);
        auto* r = t->gameObject().GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(r, nullptr);
        tile = r->WorldSize().x;
        low = {std::min(low.x, at.x - tile / 2), std::min(low.y, at.y - r->WorldSize().y / 2)};
        high = {std::max(high.x, at.x + tile / 2), std::max(high.y, at.y + r->WorldSize().y / 2)};
    }
    ASSERT_FALSE(xs.empty());
    for (auto* v : {&xs, &ys}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
        ASSERT_GE(v->size(), 2u);
        for (size_t i = 1; i < v->size(); ++i) EXPECT_FLOAT_EQ((*v)[i] - (*v)[i - 1], tile) << "tile size against the spacing";
    }
    // The floor covers the arena inside the walls' colliders (x -45..45, y -30..30) and ends
    // under the walls' art (2 units thick outside those faces), never past it.
    EXPECT_LE(low.x, -45.0f);
    EXPECT_GE(low.x, -47.0f);
    EXPECT_GE(high.x, 45.0f);
    EXPECT_LE(high.x, 47.0f);
    EXPECT_LE(low.y, -30.0f);
    EXPECT_GE(low.y, -32.0f);
    EXPECT_GE(high.y, 30.0f);
    EXPECT_LE(high.y, 32.0f);

    // Only the floor, over a magenta background, well inside the arena: not one pixel shows through.
    ball->transform().SetPosition({30, -20, 0});
    Look({-20, 8}, 9);
    ShowArt(*Named("Walls"), false);
    MainCamera().backgroundColor = {1, 0, 1, 1};
    Picture p = Take();
    Save(p, "floor");
    int gaps = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) gaps += p.At(x, y)[0] > 200 && p.At(x, y)[1] < 60 && p.At(x, y)[2] > 200;
    EXPECT_EQ(gaps, 0);
}

TEST_F(ArtMatchesData, WallArtLinesTheArenaAtItsColliders) {
    struct Case {
        const char* name;
        Vec2 look;
        float face;  // the inner face of the wall's collider
        bool vertical;
    } cases[] = {{"left", {-45, 0}, -45, true}, {"right", {45, 0}, 45, true},
                 {"bottom", {0, -30}, -30, false}, {"top", {0, 30}, 30, false}};
    engine::SceneObject* walls = Named("Walls");
    ASSERT_NE(walls, nullptr);
    ball->transform().SetPosition({0, 0, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Look(c.look, 3);
        const Box box = CoverBox(*walls);
        ASSERT_FALSE(box.Empty());
        const float ppu = PixelsPerUnit();
        const float w = static_cast<float>(Take().Width()), h = static_cast<float>(Take().Height());
        // The art's edge toward the arena, in world units.
        float edge = 0;
        if (c.vertical)
            edge = c.look.x + ((c.face < 0 ? box.right + 1 : box.left) - w / 2) / ppu;
        else
            edge = c.look.y - ((c.face < 0 ? box.top : box.bottom + 1) - h / 2) / ppu;
        EXPECT_NEAR(edge, c.face, 1.5f / ppu);
        // And the art covers the whole view along the wall.
        EXPECT_EQ(c.vertical ? box.Height() : box.Width(), c.vertical ? static_cast<int>(h) : static_cast<int>(w));
    }
}

TEST_F(ArtMatchesData, EnemyBulletStandsOutOnTheFloorAtTheWidestZoom) {
    ReachLevel(5);
    PlaceEnemy(4, {ball->transform().Position().x + 9, ball->transform().Position().y});
    Run(3.15);  // the first shot, a little on its way
    engine::SceneObject* bullets = Named("EnemyBullets");
    ASSERT_NE(bullets, nullptr);
    ASSERT_GE(bullets->transform().ChildCount(), 1);
    engine::SceneObject& bullet = bullets->transform().Children().front()->gameObject();
    EXPECT_FLOAT_EQ(bullet.GetComponent<engine::CircleCollider2D>()->radius, 0.18f);  // the data's collider

    Save(Take(), "bullet_level5");
    ShowArt(*ball, false);
    ShowArt(*Named("SpeedText"), false);
    const Box box = DrawnBox(bullet);  // pixels that differ plainly from the floor under them
    const float ppu = PixelsPerUnit();
    EXPECT_NEAR(ppu, 576.0f / 32, 0.01f);  // the widest zoom: lens 16 on a 576-pixel-high picture
    EXPECT_GE(box.Width(), 14) << "the bullet is " << box.Width() << " pixels wide";
    EXPECT_GE(box.Height(), 14);
    // Its brightest part against the floor beside it.
    Picture p = Take();
    double bright = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) bright = std::max(bright, Luminance(p.At(x, y)));
    const double floorBeside = Luminance(p.At(std::min(p.Width() - 1, box.right + 6), (box.top + box.bottom) / 2));
    EXPECT_GE(Contrast(bright, floorBeside), 7.0);
}

TEST_F(ArtMatchesData, SpeedTextReadsOverTheBallAndTheFireballAtLevelsOneThreeAndFive) {
    engine::SceneObject* textObject = Named("SpeedText");
    ASSERT_NE(textObject, nullptr);
    auto* text = textObject->GetComponent<engine::WorldText>();
    // Nothing on the ball, nor an effect placed on it, is drawn over the number.
    std::vector<engine::WorldRenderer*> ballArt;
    ball->GetComponentsInChildren(ballArt, true);
    for (const char* effect : {"templates/core/CollisionEffect.json", "templates/core/KillEffect.json"})
        engine::Assets::Template(effect)->GetComponentsInChildren(ballArt, true);
    for (auto* r : ballArt) EXPECT_LT(r->sortingOrder, text->sortingOrder) << r->gameObject().name;

    float firstShare = 0;
    for (int level : {1, 3, 5}) {
        ReachLevel(level);
        for (float speed : {12.5f, 22.5f}) {
            const std::string what = "level " + std::to_string(level) + " at speed " + std::to_string(static_cast<int>(speed));
            SCOPED_TRACE(what);
            Speed(speed);
            EXPECT_EQ(text->text, std::to_string(static_cast<int>(speed)));
            EXPECT_EQ(ball->transform().Find("Fireball")->Find("Starspark")->gameObject().activeSelf(), speed > 20);
            Picture with = Take();
            Save(with, "speed_level" + std::to_string(level) + "_" + std::to_string(static_cast<int>(speed)));
            ShowArt(*textObject, false);
            Picture without = Take();
            ShowArt(*textObject, true);

            // The digits: pixels the text changed that carry its fill colour; around them, the
            // ring of pixels two steps out.
            const Uint8 fill[3] = {static_cast<Uint8>(text->color.r * 255), static_cast<Uint8>(text->color.g * 255),
                                   static_cast<Uint8>(text->color.b * 255)};
            std::vector<char> digit(static_cast<size_t>(with.Width()) * with.Height(), 0);
            Box box;
            double digitLight = 0;
            int digits = 0;
            for (int y = 0; y < with.Height(); ++y)
                for (int x = 0; x < with.Width(); ++x)
                    if (Difference(with.At(x, y), without.At(x, y)) > 60 && Difference(with.At(x, y), fill) < 90) {
                        digit[static_cast<size_t>(y) * with.Width() + x] = 1;
                        box.Add(x, y);
                        digitLight += Luminance(with.At(x, y));
                        ++digits;
                    }
            ASSERT_GT(digits, 20);
            double ringLight = 0;
            int ring = 0;
            for (int y = box.top - 2; y <= box.bottom + 2; ++y)
                for (int x = box.left - 2; x <= box.right + 2; ++x) {
                    if (x < 2 || y < 2 || x >= with.Width() - 2 || y >= with.Height() - 2) continue;
                    if (digit[static_cast<size_t>(y) * with.Width() + x]) continue;
                    bool near = false;
                    for (int dy = -2; dy <= 2 && !near; ++dy)
                        for (int dx = -2; dx <= 2 && !near; ++dx)
                            near = digit[static_cast<size_t>(y + dy) * with.Width() + x + dx];
                    if (!near) continue;
                    ringLight += Luminance(with.At(x, y));
                    ++ring;
                }
            ASSERT_GT(ring, 0);
            EXPECT_GE(Contrast(digitLight / digits, ringLight / ring), 4.5) << what;

            // Tall enough to read, and as big on the ball at every level.
            const float ballPixels = 2 * ball->GetComponent<engine::CircleCollider2D>()->radius *
                                     ball->transform().LossyScale().x * PixelsPerUnit();
            EXPECT_GE(box.Height(), 16) << what;
            const float share = static_cast<float>(box.Height()) / ballPixels;
            if (firstShare == 0) firstShare = share;
            EXPECT_NEAR(share, firstShare, 0.12f) << what;
        }
    }
}

TEST_F(ArtMatchesData, SkillIconsFitTheirButtons) {
    ShowInterface(true);
    engine_->Frame(kFrame);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        engine::SceneObject* button = Named("SkillButton" + std::to_string(i));
        ASSERT_NE(button, nullptr);
        auto* image = button->GetComponent<engine::Image>();
        ASSERT_TRUE(image && image->sprite);
        const engine::Rect icon = button->GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Rect slot = button->transform().Parent()->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(icon.x, slot.x - 0.5f);
        EXPECT_GE(icon.y, slot.y - 0.5f);
        EXPECT_LE(icon.x + icon.width, slot.x + slot.width + 0.5f);
        EXPECT_LE(icon.y + icon.height, slot.y + slot.height + 0.5f);
        // Drawn unstretched: the picture's shape is the button's.
        const float picture = static_cast<float>(image->sprite->PixelWidth()) / static_cast<float>(image->sprite->PixelHeight());
        EXPECT_NEAR(icon.width / icon.height, picture, 0.02f);
    }
}

}  // namespace
