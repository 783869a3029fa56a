#pragma once

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

/// The "ads" section of the settings: the unit ids of every price tier of both ad kinds (each
/// tier's active id, then its two alternates), the test ids and the analytics application id.
struct AdsSettings {
    std::string videoIDHight, videoIDHight1, videoIDHight2;
    std::string videoIDMiddle, videoIDMiddle1, videoIDMiddle2;
    std::string videoIdLow, videoIdLow1, videoIdLow2;
    std::string interstitialIDHight, interstitialIDHight1, interstitialIDHight2;
    std::string interstitialIDMiddle, interstitialIDMiddle1, interstitialIDMiddle2;
    std::string interstitialIDLow, interstitialIDLow1, interstitialIDLow2;
    std::string videoTestId;         ///< the network's public test unit for rewarded video
    std::string interstitialTestId;  ///< the network's public test unit for interstitials
    std::string analyticsAppId;      ///< empty: analytics is never started
    bool testMode = false;           ///< forces test mode besides the configuration's flag

    static void Describe(engine::TypeBuilder<AdsSettings>& t);
};
