#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"

/// Minute-and-second counter of scaled game time, counted from before its first frame.
/// Nothing in the game displays it; the routine stops for good when its object is switched off.
class Timer : public engine::Component {
public:
    static Timer* GetTimer() { return instance.Get(); }
    int GetMinute() const { return minute; }
    int GetSecond() const { return second; }

protected:
    void Awake() override { Initialize(); }
    void Start() override;

private:
    void Initialize();
    engine::Task CountTime();

    static inline engine::Ref<Timer> instance;
    int minute = 0;
    int second = 0;
};
