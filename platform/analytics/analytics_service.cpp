/*
 * Keeps the run's analytics service in one mutex-guarded slot that the getter fills with a file
 * sink when it is empty, so setting nullptr makes the next call build a new sink.
 */
#include <mutex>

#include "platform/analytics/analytics.h"
#include "platform/analytics/analytics_sink.h"
#include "platform/engine/paths.h"

namespace engine {
namespace {

std::mutex& ServiceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Analytics>& ServiceSlot() {
    static std::shared_ptr<Analytics> service;
    return service;
}

}  // namespace

Analytics& AnalyticsService() {
    std::lock_guard lock(ServiceMutex());
    auto& slot = ServiceSlot();
    if (!slot) slot = std::make_shared<AnalyticsSink>(DataDir() / "analytics.jsonl");
    // The reference owns nothing: it is good until the service is replaced.
    return *slot;
}

void SetAnalyticsService(std::shared_ptr<Analytics> service) {
    std::lock_guard lock(ServiceMutex());
    ServiceSlot() = std::move(service);
}

}  // namespace engine
