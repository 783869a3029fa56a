#pragma once

#include <string>

#include "ads/ad_unit_ids.h"

/// The "ads" section of the settings: the unit ids, the test ids and the analytics app id.
struct AdsSettings : AdUnitIds {
    std::string videoTestId;         ///< the network's public test unit for rewarded video
    std::string interstitialTestId;  ///< the network's public test unit for interstitials
    std::string analyticsAppId;      ///< empty: analytics is never started
    bool testMode = false;           ///< forces test mode besides the configuration's flag

    static void Describe(engine::TypeBuilder<AdsSettings>& t) {
        t.Base<AdUnitIds>()
            .Field("videoTestId", &AdsSettings::videoTestId)
            .Field("interstitialTestId", &AdsSettings::interstitialTestId)
            .Field("analyticsAppId", &AdsSettings::analyticsAppId)
            .Field("testMode", &AdsSettings::testMode);
    }
};
