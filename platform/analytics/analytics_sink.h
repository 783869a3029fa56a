#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/analytics/analytics.h"

namespace engine {

/// Appends every call as one JSON object per line: {"kind","name","count","params"}.
/// Each line is written whole and flushed, so a crash loses at most the line being written.
class AnalyticsSink final : public Analytics {
  public:
    /// Opens (or creates) the file for appending; a file that cannot be opened is reported once
    /// and the calls are dropped.
    explicit AnalyticsSink(std::filesystem::path file);
    ~AnalyticsSink() override;
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    void Start(std::string_view appId, std::string_view channel) override;
    void PageBegin(std::string_view page) override;
    void PageEnd(std::string_view page) override;
    void Event(std::string_view name, int count, const AnalyticsParams& params) override;

    /// The file this sink writes.
    const std::filesystem::path& File() const { return file_; }

  private:
    void Write(std::string_view kind, std::string_view name, int count,
               const AnalyticsParams& params);

    std::filesystem::path file_;
    std::mutex mutex_;
    std::FILE* out_ = nullptr;
};

}  // namespace engine
