#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Fields.h"

/// Scene preloader: before its first frame, loads each listed scene twice in the background,
/// single mode then additive, with nothing held back and no handle kept.
class PreloadedScene : public engine::Component {
public:
    std::vector<std::string> scenesToPreload;

    static void Describe(engine::Fields<PreloadedScene>& f) { f("scenesToPreload", &PreloadedScene::scenesToPreload); }

protected:
    void Start() override;
};
