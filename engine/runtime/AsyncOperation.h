#pragma once
#include <functional>
#include <future>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

enum class LoadSceneMode { Single, Additive };

/// A background scene load. Parsing runs on a worker thread; the scene is built and activated on
/// the main thread at the end of a frame once `allowSceneActivation` is true.
class AsyncOperation {
public:
    std::string sceneName;
    std::string path;
    LoadSceneMode mode = LoadSceneMode::Single;
    /// False holds the loaded scene back until released.
    bool allowSceneActivation = true;
    /// 0.9 while held after parsing, 1 when activated.
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    /// Called once the scene is active.
    std::function<void()> completed;

    // Engine internals.
    std::shared_future<nlohmann::json> parsed;
    std::string parseError;
};

}  // namespace engine
