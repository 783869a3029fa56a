/*
 * Makes the ad bridge known to the given registry as "AdsBridge".
 */
#include "ads/ads_components.h"

#include "ads/ads_bridge.h"

void RegisterAdsComponents(engine::Registry& registry) {
    registry.Register<AdsBridge>("AdsBridge");
}
