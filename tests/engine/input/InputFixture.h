/*
 * Gives input tests a live engine with the actions Move and Fire already looked up and enabled.
 * The framework builds a new fixture object for each test, so bindings and callbacks on the asset
 * do not carry over to the next one. The raw pointers are borrowed and hold only while the
 * fixture's engine and asset live.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"

/// An engine with the test controls loaded and the "Player" map enabled.
class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The engine member is built before SetUp runs. A failed ASSERT here ends SetUp and skips
        // the test body.
        input = engine::InputSystem::Current();
        ASSERT_NE(input, nullptr);
        asset = engine::InputActionAsset::FromFile(Fixture("test_controls.json"));
        player = asset->FindActionMap("Player", true);
        move = player->FindAction("Move", true);
        fire = player->FindAction("Fire", true);
        player->Enable();
    }

    static std::string Fixture(const std::string& name) {
        return std::string(QUORVEL_FIXTURE_DIR) + "/input/" + name;
    }

    /// Records the notifications of an action as "started", "performed", "canceled".
    void Record(engine::InputAction& action, std::vector<std::string>& out) {
        // Each callback keeps a reference to the list, so it must outlive the last notification.
        action.started.Add([&out](const engine::CallbackContext&) { out.push_back("started"); });
        action.performed.Add([&out](const engine::CallbackContext&) { out.push_back("performed"); });
        action.canceled.Add([&out](const engine::CallbackContext&) { out.push_back("canceled"); });
    }

    // Declared before the asset, so it is destroyed after it.
    engine::Engine engine;
    engine::InputSystem* input = nullptr;
    std::unique_ptr<engine::InputActionAsset> asset;
    engine::InputActionMap* player = nullptr;
    engine::InputAction* move = nullptr;
    engine::InputAction* fire = nullptr;
};

inline void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}
