#pragma once
// The diagnostic log: every line goes to stderr and, once a data folder is set, to log.txt.

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warn, Error };

namespace Log {

/// Writes one finished line at a level (thread-safe).
void Write(LogLevel level, std::string_view message);
/// Sends every following line also to this file (truncated first); empty path closes it.
void OpenFile(const std::filesystem::path& file);
/// Hides info lines on stderr (they still reach the file); warnings and errors always show.
void SetQuietStderr(bool quiet);

/// Formats and writes an info line.
template <class... A>
void Info(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<A>(args)...));
}
/// Formats and writes a warning line.
template <class... A>
void Warn(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Warn, fmt::format(format, std::forward<A>(args)...));
}
/// Formats and writes an error line.
template <class... A>
void Error(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<A>(args)...));
}

}  // namespace Log

/// Records every log line written while it lives (for tests); nests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The lines captured so far, without level prefix.
    std::vector<std::string> Lines() const;
    /// True when some captured line contains the text.
    bool Contains(std::string_view text) const;
    /// Number of captured lines at a level.
    int Count(LogLevel level) const;

  private:
    friend void Log::Write(LogLevel, std::string_view);
    struct Entry {
        LogLevel level;
        std::string text;
    };
    std::vector<Entry> entries_;
    LogCapture* previous_ = nullptr;
};

}  // namespace engine
