#pragma once

#include <string>

#include "platform/engine/type_builder.h"

/// The ad unit ids of every price tier of both ad kinds: in each tier the first field is the
/// active id and the other two are its alternates.
struct AdUnitIds {
    std::string videoIDHight, videoIDHight1, videoIDHight2;
    std::string videoIDMiddle, videoIDMiddle1, videoIDMiddle2;
    std::string videoIdLow, videoIdLow1, videoIdLow2;
    std::string interstitialIDHight, interstitialIDHight1, interstitialIDHight2;
    std::string interstitialIDMiddle, interstitialIDMiddle1, interstitialIDMiddle2;
    std::string interstitialIDLow, interstitialIDLow1, interstitialIDLow2;

    /// Describes the ids as fields of a record or component D that derives from this.
    template <class D>
    static void Describe(engine::TypeBuilder<D>& t) {
        t.Field("videoIDHight", &AdUnitIds::videoIDHight)
            .Field("videoIDHight1", &AdUnitIds::videoIDHight1)
            .Field("videoIDHight2", &AdUnitIds::videoIDHight2)
            .Field("videoIDMiddle", &AdUnitIds::videoIDMiddle)
            .Field("videoIDMiddle1", &AdUnitIds::videoIDMiddle1)
            .Field("videoIDMiddle2", &AdUnitIds::videoIDMiddle2)
            .Field("videoIdLow", &AdUnitIds::videoIdLow)
            .Field("videoIdLow1", &AdUnitIds::videoIdLow1)
            .Field("videoIdLow2", &AdUnitIds::videoIdLow2)
            .Field("interstitialIDHight", &AdUnitIds::interstitialIDHight)
            .Field("interstitialIDHight1", &AdUnitIds::interstitialIDHight1)
            .Field("interstitialIDHight2", &AdUnitIds::interstitialIDHight2)
            .Field("interstitialIDMiddle", &AdUnitIds::interstitialIDMiddle)
            .Field("interstitialIDMiddle1", &AdUnitIds::interstitialIDMiddle1)
            .Field("interstitialIDMiddle2", &AdUnitIds::interstitialIDMiddle2)
            .Field("interstitialIDLow", &AdUnitIds::interstitialIDLow)
            .Field("interstitialIDLow1", &AdUnitIds::interstitialIDLow1)
            .Field("interstitialIDLow2", &AdUnitIds::interstitialIDLow2);
    }
};
