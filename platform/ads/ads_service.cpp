/*
 * Holds the process-wide ad network and builds the local one, with its hand-driven clock, when
 * AdsService is first asked for it. AdvanceAdsClock then moves that clock each frame and waits for
 * the network's worker, while SetAdsService swaps the network and drops the local pair. The viewer
 * is read only when the local network is built, so it has to be chosen before that. The house ad
 * presenter sits under a mutex of its own.
 */
#include <mutex>

#include "platform/ads/ads.h"
#include "platform/ads/local_ad_network.h"
#include "platform/engine/log.h"
#include "platform/engine/type_builder.h"
#include "platform/settings/settings.h"

namespace engine {
namespace {

struct Service {
    std::mutex mutex;
    std::shared_ptr<AdNetwork> network;
    // The default network and its frame clock, which starts at 0 with each new network.
    std::shared_ptr<LocalAdNetwork> local;
    // Made before `local` and reset along with it, so a non-null `local` implies a clock.
    std::shared_ptr<ManualAdClock> clock;
    // Survives SetAdsService, so a default network built later gets the same viewer.
    std::optional<AdViewer> viewer;
};

Service& TheService() {
    static Service service;
    return service;
}

}  // namespace

void AdFillRate::Describe(TypeBuilder<AdFillRate>& t) {
    t.Field("unitId", &AdFillRate::unitId);
    t.Field("rate", &AdFillRate::rate);
}

void LocalAdNetworkSettings::Describe(TypeBuilder<LocalAdNetworkSettings>& t) {
    t.Field("loadSeconds", &LocalAdNetworkSettings::loadSeconds);
    t.Field("countdownSeconds", &LocalAdNetworkSettings::countdownSeconds);
    t.Field("closeEarlySeconds", &LocalAdNetworkSettings::closeEarlySeconds);
    t.Field("defaultFillRate", &LocalAdNetworkSettings::defaultFillRate);
    t.Field("fillRates", &LocalAdNetworkSettings::fillRates);
    t.Field("seed", &LocalAdNetworkSettings::seed);
}

// Reports the first field that fails, in the order below, or nullopt when all are in range.
std::optional<Settings::Problem> LocalAdNetworkSettings::Check(const LocalAdNetworkSettings& s) {
    constexpr double kMaxSeconds = 60;
    if (auto p = Settings::OutOfRange("loadSeconds", s.loadSeconds, 0, kMaxSeconds)) return p;
    if (auto p = Settings::OutOfRange("countdownSeconds", s.countdownSeconds, 0, kMaxSeconds))
        return p;
    if (auto p = Settings::OutOfRange("closeEarlySeconds", s.closeEarlySeconds, 0, kMaxSeconds))
        return p;
    if (auto p = Settings::OutOfRange("defaultFillRate", s.defaultFillRate, 0, 1)) return p;
    for (std::size_t i = 0; i < s.fillRates.size(); ++i) {
        // Names the entry by its position: a bad rate in the second entry is reported as
        // "fillRates/1/rate".
        const std::string field = "fillRates/" + std::to_string(i) + "/rate";
        if (auto p = Settings::OutOfRange(field, s.fillRates[i].rate, 0, 1)) return p;
    }
    return std::nullopt;
}

std::optional<AdViewer> ParseAdViewer(std::string_view text) {
    if (text == "house") return AdViewer::House;
    if (text == "watch") return AdViewer::Watch;
    if (text == "close") return AdViewer::Close;
    if (text == "nofill") return AdViewer::NoFill;
    return std::nullopt;
}

namespace {
std::mutex& PresenterMutex() {
    static std::mutex m;
    return m;
}
std::function<void(HouseAdShow)>& Presenter() {
    static std::function<void(HouseAdShow)> presenter;
    return presenter;
}
}  // namespace

void SetHouseAdPresenter(std::function<void(HouseAdShow)> presenter) {
    std::lock_guard lock(PresenterMutex());
    Presenter() = std::move(presenter);
}

std::function<void(HouseAdShow)> HouseAdPresenter() {
    std::lock_guard lock(PresenterMutex());
    // Returns a copy made under the lock, so the caller can run it without holding the mutex, even
    // if another presenter is installed meanwhile.
    return Presenter();
}

void SetAdViewer(AdViewer viewer) {
    std::lock_guard lock(TheService().mutex);
    TheService().viewer = viewer;
}

void AdvanceAdsClock(double seconds) {
    Service& service = TheService();
    std::shared_ptr<LocalAdNetwork> local;
    {
        std::lock_guard lock(service.mutex);
        if (!service.local) return;
        service.clock->Set(seconds);
        // This reference keeps the network alive through the wait if the service is replaced
        // meanwhile.
        local = service.local;
    }
    // Waits with the mutex released: an event handler that calls AdsService needs that mutex, and
    // this thread would be waiting for that handler.
    local->WaitForDue();
}

std::shared_ptr<AdNetwork> AdsService() {
    Service& service = TheService();
    std::lock_guard lock(service.mutex);
    if (!service.network) {
        // The network runs on the frame clock so that a headless run answers the same loads
        // on the same frames every time; in a window that clock follows the wall clock.
        service.clock = std::make_shared<ManualAdClock>();
        service.local = std::make_shared<LocalAdNetwork>(
            ReadSettings<LocalAdNetworkSettings>("adNetwork"),
            service.viewer.value_or(AdViewer::House), service.clock);
        service.network = service.local;
    }
    return service.network;
}

// With nullptr all three pointers end up empty, so the next AdsService call builds a new default
// network.
void SetAdsService(std::shared_ptr<AdNetwork> service) {
    std::lock_guard lock(TheService().mutex);
    TheService().network = std::move(service);
    TheService().local.reset();
    TheService().clock.reset();
}

}  // namespace engine
