#pragma once
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/runtime/Engine.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/store/LocalStore.h"

// Points the store at a settings fixture for one test and puts the old path back afterwards.
class StoreConfigPath {
public:
    explicit StoreConfigPath(const std::string& path) : saved_(engine::RunOptions::Get().storeConfig) {
        engine::RunOptions::Get().storeConfig = path;
    }
    ~StoreConfigPath() { engine::RunOptions::Get().storeConfig = saved_; }

private:
    std::string saved_;
};

inline std::string StoreFixture(const std::string& name) { return std::string(QUORVEL_FIXTURE_DIR "/store/") + name; }

// A headless engine whose local store reads tests/fixtures/store/store.json.
class StoreTest : public ::testing::Test {
protected:
    engine::LocalStore& Local() { return engine::LocalStore::Get(); }
    /// Runs frames of `dt` until `seconds` of unscaled time have passed.
    void Run(double seconds, float dt = 0.05f) { engine.RunFor(seconds, dt); }

    StoreConfigPath config{StoreFixture("store.json")};
    engine::Engine engine;
    const std::thread::id testThread = std::this_thread::get_id();
};

// When and where a store callback ran.
struct Delivery {
    bool called = false;
    double at = -1;  // unscaled time
    bool onTestThread = false;
    bool inFrame = false;

    void Mark(std::thread::id testThread) {
        called = true;
        at = engine::Time::unscaledTime();
        onTestThread = std::this_thread::get_id() == testThread;
        inFrame = engine::Engine::Get().InFrame();
    }
};
