/*
 * Records a quit request, tracing the event only the first time.
 */
#include "engine/core/Application.h"

#include "engine/core/Trace.h"

namespace engine {

void Application::Quit() {
    if (!quitRequested_) Trace::Event("quit");
    quitRequested_ = true;
}

}  // namespace engine
