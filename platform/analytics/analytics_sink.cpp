#include "platform/analytics/analytics_sink.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/engine/log.h"

namespace engine {
namespace {

bool EndsInsideALine(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return false;
    const bool torn = std::fseek(in, -1, SEEK_END) == 0 && std::fgetc(in) != '\n';
    std::fclose(in);
    return torn;
}

}  // namespace

AnalyticsSink::AnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    out_ = std::fopen(file_.c_str(), "ab");
    if (!out_) {
        Log::Warn("analytics: cannot open {} for appending; events are dropped", file_.string());
        return;
    }
    // A run that crashed mid-line left a torn last line: end it, so the first line of this run
    // is not glued to it.
    if (EndsInsideALine(file_) && std::fputc('\n', out_) != EOF) std::fflush(out_);
}

AnalyticsSink::~AnalyticsSink() {
    if (out_) std::fclose(out_);
}

void AnalyticsSink::Start(std::string_view appId, std::string_view channel) {
    Write("start", appId, 0, {{"channel", std::string(channel)}});
}

void AnalyticsSink::PageBegin(std::string_view page) {
    Write("page_begin", page, 0, {});
}

void AnalyticsSink::PageEnd(std::string_view page) {
    Write("page_end", page, 0, {});
}

void AnalyticsSink::Event(std::string_view name, int count, const AnalyticsParams& params) {
    Write("event", name, count, params);
}

void AnalyticsSink::Write(std::string_view kind, std::string_view name, int count,
                          const AnalyticsParams& params) {
    nlohmann::ordered_json line;
    line["kind"] = kind;
    line["name"] = name;
    line["count"] = count;
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) line["params"][key] = value;
    // Labels come from all over the game; a broken byte must not cost the whole line.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';

    std::lock_guard lock(mutex_);
    if (!out_) return;
    // One write per line, flushed at once: a crash can only cut the line in flight.
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0)
        Log::Warn("analytics: write to {} failed", file_.string());
}

}  // namespace engine
