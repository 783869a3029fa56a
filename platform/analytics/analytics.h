#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// String keys to string values, as the analytics back end takes them.
using AnalyticsParams = std::map<std::string, std::string>;

/// The analytics SDK: a session start, page views and counted events.
class Analytics {
  public:
    virtual ~Analytics() = default;
    /// Starts the session for an application id on a distribution channel.
    virtual void Start(std::string_view appId, std::string_view channel) = 0;
    /// The player entered the named page.
    virtual void PageBegin(std::string_view page) = 0;
    /// The player left the named page.
    virtual void PageEnd(std::string_view page) = 0;
    /// One event with a count and its parameters.
    virtual void Event(std::string_view name, int count, const AnalyticsParams& params) = 0;
};

/// The analytics service of this run; by default a sink writing analytics.jsonl in the data
/// folder, created on first use.
Analytics& AnalyticsService();
/// Replaces the service (tests, another back end); nullptr restores the default.
void SetAnalyticsService(std::shared_ptr<Analytics> service);

}  // namespace engine
