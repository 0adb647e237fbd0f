/*
 * Passes a compile-time frame-rate target to the application on each enabling.
 */
#include "game/control/FPSSample.h"

#include "engine/core/Application.h"
#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(FPSSample);

void FPSSample::OnEnable() { engine::Application::SetTargetFrameRate(targetFrameRate); }
