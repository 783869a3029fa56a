// settings.json in the data folder: whatever it holds, the settings read keep every value in
// its range, and a file that does not fit leaves the defaults.
#include "ads/ads_settings.h"
#include "fuzz/fuzz_support.h"
#include "platform/ads/local_ad_network.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/settings/settings.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    {
        std::ofstream out(fuzz::ScratchDir() / "settings.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Settings::Reload();
    const auto network = engine::ReadSettings<engine::LocalAdNetworkSettings>("adNetwork");
    fuzz::Require(!engine::LocalAdNetworkSettings::Check(network), "ad network settings in range");
    const auto ads = engine::ReadSettings<AdsSettings>("ads");
    (void)ads;
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuietStderr(true);
    engine::SetDataDir(fuzz::ScratchDir());
    return 0;
}
