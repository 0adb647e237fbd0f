#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

/// The +N popup: lifts 50 units, waits 1 s, sinks 1 unit and fades 0.02 per step, then grants.
class HpAdd : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Text> uiText;

    static void Describe(engine::Fields<HpAdd>& f);

    /// Begins one popup for `addCount` and returns at once.
    void UIDown(int addCount);

protected:
    void OnEnable() override;

private:
    engine::Task UIDownRoutine(int addCount);
};
