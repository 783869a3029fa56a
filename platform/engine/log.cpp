/*
 * Sends each log line to stderr, to an optional file and to the current LogCapture. One shared
 * state holds these targets, and its mutex also guards the entries of captures, so their readers
 * take the same lock. That mutex is not recursive: nothing here may call Log::Write while holding
 * it.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool quietStderr = false;
    LogCapture* capture = nullptr;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const std::string line = fmt::format("[{}] {}\n", Prefix(level), message);
    // Quiet mode drops only info lines, and only on stderr.
    if (!s.quietStderr || level != LogLevel::Info) std::fputs(line.c_str(), stderr);
    if (s.file) {
        std::fputs(line.c_str(), s.file);
        // Flushed line by line, so what was logged is handed to the system even if the program
        // then crashes.
        std::fflush(s.file);
    }
    // Only the innermost capture records the line; an outer one resumes when the inner one ends.
    if (s.capture) s.capture->entries_.push_back({level, std::string(message)});
}

void Log::OpenFile(const std::filesystem::path& file) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = file.empty() ? nullptr : std::fopen(file.c_str(), "w");
    if (!file.empty() && !s.file) {
        // Printed directly because Log::Warn would lock the mutex already held here.
        std::fprintf(stderr, "[warning] cannot write the log file %s\n", file.c_str());
    }
}

void Log::SetQuietStderr(bool quiet) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.quietStderr = quiet;
}

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    previous_ = s.capture;
    s.capture = this;
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Restores the capture that was active before, so captures must end in reverse order of their
    // creation.
    s.capture = previous_;
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(State().mutex);
    std::vector<std::string> lines;
    for (const Entry& e : entries_) lines.push_back(e.text);
    return lines;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(State().mutex);
    for (const Entry& e : entries_) {
        if (e.text.find(text) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(State().mutex);
    int n = 0;
    for (const Entry& e : entries_) n += e.level == level;
    return n;
}

}  // namespace engine
