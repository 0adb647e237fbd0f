#pragma once
#include "engine/core/Component.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"

/// Preloads the characters of the game's texts: each time it is switched on, shows the text
/// resource "3500汉字+符号+英文字符集" in the Text of its own object for 3 s of scaled time, logs
/// "111" and destroys its own object.
class PreloadText : public engine::Component {
public:
    static constexpr const char* resourceName = "3500汉字+符号+英文字符集";

protected:
    void OnEnable() override { SetPreload(); }

private:
    engine::Task SetPreload();
};
