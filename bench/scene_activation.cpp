// Activating the game scene "SampleScene" from a held background load: from the release of the
// held load to the end of the scene's first frame. The pool builds its 3,000 enemy copies in this
// window. Target: under 100 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench/BenchReport.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneManager.h"
#include "game/control/ObjectPooling.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Run {
    double activation = 0;  // release through the frame that builds and wakes the scene
    double total = 0;       // ... and through the scene's first frame
    int copies = 0;
};

bool Once(Run& r) {
    engine::Engine engine({.headless = true});
    if (!engine::SceneManager::LoadBuildSettings("build.json")) return false;
    auto op = engine::SceneManager::LoadSceneAsync("SampleScene");
    op->allowSceneActivation = false;
    // Let the background parse finish while the load is held, as the game's preload does.
    for (int i = 0; i < 10000 && op->progress < 0.9f; ++i) {
        engine.Frame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (op->progress < 0.9f) return false;

    const auto release = Clock::now();
    op->allowSceneActivation = true;
    engine.Frame(1.0f / 60);
    const auto activated = Clock::now();
    engine.Frame(1.0f / 60);
    const auto firstFrame = Clock::now();

    if (!op->isDone || op->failed) return false;
    r.activation = Ms(activated - release);
    r.total = Ms(firstFrame - release);
    auto pool = ObjectPooling::GetObjectPooling();
    r.copies = pool ? pool->transform().ChildCount() : 0;
    return true;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    engine::Log::SetEcho(false);
    constexpr int kRuns = 9;
    constexpr double kTargetMs = 100;
    std::vector<double> totals, activations;
    int copies = 0;
    for (int i = 0; i < kRuns; ++i) {
        Run r;
        if (!Once(r)) {
            std::printf("scene_activation: SampleScene could not be loaded and activated\n");
            return 1;
        }
        totals.push_back(r.total);
        activations.push_back(r.activation);
        copies = r.copies;
    }
    const double median = Median(totals);
    std::printf("SampleScene activation, release to first frame: median %.1f ms (min %.1f, max %.1f) over %d runs\n",
                median, *std::min_element(totals.begin(), totals.end()),
                *std::max_element(totals.begin(), totals.end()), kRuns);
    std::printf("  of which the activation frame (build, wake, pool of %d copies): median %.1f ms\n", copies,
                Median(activations));
    std::printf("  target < %.0f ms: %.2f of the target, %s\n", kTargetMs, median / kTargetMs,
                median < kTargetMs ? "met" : "NOT met");
    bench::Report("SampleScene activation (release to first frame)", median, "ms", "< 100 ms", median < kTargetMs);
    return 0;
}
