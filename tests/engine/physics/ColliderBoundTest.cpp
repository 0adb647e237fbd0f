// One bound for every collider kind: the extent of its shape (a box's or capsule's full width and
// height, a circle's diameter, an edge's length) is at most 10 units on a moving body and 1000 on
// a fixed one. Sizes just under, at and just over the bound, for each kind and body, so that a
// moved bound or a changed comparison fails here.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/ShapeBuilder.h"

using namespace engine;

namespace {

// The colliders' own shape building, opened for the test.
struct OpenCircle : CircleCollider2D {
    using CircleCollider2D::BuildShapes;
};
struct OpenBox : BoxCollider2D {
    using BoxCollider2D::BuildShapes;
};
struct OpenCapsule : CapsuleCollider2D {
    using CapsuleCollider2D::BuildShapes;
};
struct OpenEdge : EdgeCollider2D {
    using EdgeCollider2D::BuildShapes;
};

struct Extent {
    float width = 0, height = 0;
};

// Width and height of the shapes themselves (not the physics world's padded boxes).
Extent Measure(const std::vector<b2Fixture*>& made) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    auto add = [&](b2Vec2 p, float r) {
        lo[0] = std::min(lo[0], p.x - r), hi[0] = std::max(hi[0], p.x + r);
        lo[1] = std::min(lo[1], p.y - r), hi[1] = std::max(hi[1], p.y + r);
    };
    for (b2Fixture* f : made) {
        b2Shape* s = f->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            auto* c = static_cast<b2CircleShape*>(s);
            add(c->m_p, c->m_radius);
        } else if (s->GetType() == b2Shape::e_polygon) {
            auto* p = static_cast<b2PolygonShape*>(s);
            for (int i = 0; i < p->m_count; ++i) add(p->m_vertices[i], 0);
        } else if (s->GetType() == b2Shape::e_edge) {
            auto* e = static_cast<b2EdgeShape*>(s);
            add(e->m_vertex1, 0);
            add(e->m_vertex2, 0);
        }
    }
    return {hi[0] - lo[0], hi[1] - lo[1]};
}

struct Kind {
    const char* name;
    const char* field;
    // Builds a collider of extent `e` (along its long side; the other side is 1) with `scale`.
    std::function<void(ShapeBuilder&, float e, Vec2 scale)> build;
    bool alongX;  // the measured side: the width, else the height
};

void Capsule(ShapeBuilder& b, CapsuleDirection2D direction, Vec2 size, Vec2 scale) {
    OpenCapsule c;
    c.direction = direction;
    c.size = size;
    c.BuildShapes(b, scale);
}

const Kind kKinds[] = {
    {"Circle", "radius",
     [](ShapeBuilder& b, float e, Vec2 scale) {
         OpenCircle c;
         c.radius = e / 2 / scale.x;
         c.BuildShapes(b, scale);
     },
     true},
    {"Box", "size",
     [](ShapeBuilder& b, float e, Vec2 scale) {
         OpenBox c;
         c.size = {e / scale.x, 1};
         c.BuildShapes(b, scale);
     },
     true},
    {"VerticalCapsule", "size",
     [](ShapeBuilder& b, float e, Vec2 scale) { Capsule(b, CapsuleDirection2D::Vertical, {1, e / scale.y}, scale); },
     false},
    {"HorizontalCapsule", "size",
     [](ShapeBuilder& b, float e, Vec2 scale) { Capsule(b, CapsuleDirection2D::Horizontal, {e / scale.x, 1}, scale); },
     true},
    // Wider than long: a circle as wide as the capsule.
    {"WideCapsule", "size",
     [](ShapeBuilder& b, float e, Vec2 scale) { Capsule(b, CapsuleDirection2D::Vertical, {e / scale.x, 1}, scale); },
     true},
    {"Edge", "points",
     [](ShapeBuilder& b, float e, Vec2 scale) {
         OpenEdge c;
         c.points = {{-e / 2 / scale.x, 0}, {e / 2 / scale.x, 0}};
         c.BuildShapes(b, scale);
     },
     true},
};

struct Body {
    const char* name;
    b2BodyType type;
    float bound;
};
const Body kBodies[] = {
    {"Dynamic", b2_dynamicBody, 10},
    {"Kinematic", b2_kinematicBody, 10},
    {"Static", b2_staticBody, 1000},
};

struct Size {
    const char* name;
    float factor;  // of the bound
    bool bounded;
};
const Size kSizes[] = {
    {"JustUnder", 0.999f, false},
    {"At", 1.0f, false},
    {"JustOver", 1.001f, true},
    {"Twice", 2.0f, true},
};

// A physics world with one body of `type` and a builder of shapes on it.
struct Rig {
    explicit Rig(b2BodyType type) : body(MakeBody(world, type)), builder(*body, fixture, made) {}
    static b2Body* MakeBody(b2World& w, b2BodyType type) {
        b2BodyDef def;
        def.type = type;
        return w.CreateBody(&def);
    }
    b2World world{b2Vec2(0, 0)};
    b2Body* body;
    b2FixtureDef fixture;
    std::vector<b2Fixture*> made;
    ShapeBuilder builder;
};

TEST(ColliderBound, EveryKindIsBoundedByItsExtentOnEveryBody) {
    for (const Kind& kind : kKinds)
        for (const Body& body : kBodies)
            for (const Size& size : kSizes)
                for (Vec2 scale : {Vec2{1, 1}, Vec2{2, 2}}) {
                    SCOPED_TRACE(std::string(kind.name) + " on a " + body.name + " body, " + size.name +
                                 (scale.x == 1 ? "" : ", scale 2"));
                    Rig rig(body.type);
                    ShapeBuilder& builder = rig.builder;
                    std::vector<b2Fixture*>& made = rig.made;
                    ASSERT_EQ(builder.MaxSize(), body.bound);
                    const float asked = body.bound * size.factor;
                    kind.build(builder, asked, scale);
                    ASSERT_FALSE(made.empty());
                    const Extent e = Measure(made);
                    const float measured = kind.alongX ? e.width : e.height;
                    const float expected = size.bounded ? body.bound : asked;
                    EXPECT_NEAR(measured, expected, body.bound * 1e-4f);
                    if (size.bounded) {
                        EXPECT_EQ(builder.Bounded(), std::vector<std::string>{kind.field});
                    } else {
                        EXPECT_TRUE(builder.Bounded().empty()) << builder.Bounded().front();
                    }
                    EXPECT_EQ(builder.Adjusted(), 0);
                }
}

// Offsets are positions, not extents: they keep their own bound, the same number, per axis.
TEST(ColliderBound, AnOffsetJustPastTheBoundIsBoundedAndOneJustWithinIsKept) {
    for (const Body& body : kBodies)
        for (float factor : {0.999f, 1.001f}) {
            SCOPED_TRACE(std::string(body.name) + (factor < 1 ? " within" : " past"));
            Rig rig(body.type);
            ShapeBuilder& builder = rig.builder;
            std::vector<b2Fixture*>& made = rig.made;
            OpenCircle c;
            c.radius = 0.5f;
            c.offset = {body.bound * factor, 0};
            c.BuildShapes(builder, {1, 1});
            ASSERT_EQ(made.size(), 1u);
            const float x = static_cast<b2CircleShape*>(made[0]->GetShape())->m_p.x;
            EXPECT_NEAR(x, std::min(body.bound, body.bound * factor), body.bound * 1e-5f);
            EXPECT_EQ(builder.Bounded().size(), factor > 1 ? 1u : 0u);
        }
}

}  // namespace
