/*
 * Tracks whether mediation was started in one process-wide flag; the configuration passed to
 * Initialize is ignored.
 */
#include "engine/services/AdMediation.h"

namespace engine {
namespace {

bool sInitialized = false;

} // namespace

void AdMediation::Initialize(const AdMediationConfig& /*config*/) { sInitialized = true; }
bool AdMediation::IsInitialized() { return sInitialized; }
void AdMediation::ResetStandIn() { sInitialized = false; }

} // namespace engine
