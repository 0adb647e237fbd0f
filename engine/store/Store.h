#pragma once

#include "engine/store/AdvertService.h"
#include "engine/store/ComplianceService.h"
#include "engine/store/LoginService.h"

namespace engine {

/// The game store's services on this platform (the local desktop store). Use them on the main
/// thread while the engine runs; their callbacks come on the main thread too.
class Store {
public:
    static LoginService& Login();
    static ComplianceService& Compliance();
    static AdvertService& Adverts();
};

}  // namespace engine
