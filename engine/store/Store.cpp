/*
 * Passes each service request to whatever LocalStore::Get() returns at that moment; no reference
 * is cached here, so callers get the current store's services.
 */
#include "engine/store/Store.h"

#include "engine/store/LocalAdvertService.h"
#include "engine/store/LocalComplianceService.h"
#include "engine/store/LocalLoginService.h"
#include "engine/store/LocalStore.h"

namespace engine {

LoginService& Store::Login() { return LocalStore::Get().Login(); }
ComplianceService& Store::Compliance() { return LocalStore::Get().Compliance(); }
AdvertService& Store::Adverts() { return LocalStore::Get().Adverts(); }

}  // namespace engine
