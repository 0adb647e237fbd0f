/*
 * Counts elapsed seconds in an endless coroutine that Start launches once and binds to the object,
 * carrying every sixtieth second into the minute.
 */
#include "game/ui/Timer.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"

QUORVEL_COMPONENT(Timer);

void Timer::Initialize() {
    instance = this;  // the newest counter takes over
    minute = 0;
    second = 0;
}

void Timer::Start() { CountTime().BindToObject(); }

engine::Task Timer::CountTime() {
    for (;;) {
        co_await engine::Delay(1.0);
        ++second;
        if (second >= 60) {
            ++minute;
            second = 0;
        }
    }
}
