#pragma once
// Errors in authored data (scenes, templates, records): the file, the JSON path and what was
// expected, in one message.

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A bad asset: message "FILE: at PATH: WHAT".
class LoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Where reading stands: the file and the JSON path (as a JSON pointer such as
/// "/objects/0/components/1/fields/speed").
class JsonLocation {
  public:
    explicit JsonLocation(std::string file = {}) : file_(std::move(file)) {}

    const std::string& File() const { return file_; }
    /// The current path as a JSON pointer ("" at the top).
    std::string Path() const;
    /// Steps into an object key.
    void Push(std::string_view key) { segments_.emplace_back(key); }
    /// Steps into an array element.
    void Push(size_t index) { segments_.push_back(std::to_string(index)); }
    /// Steps back out.
    void Pop() { segments_.pop_back(); }

    /// Throws a LoadError: "FILE: at PATH: MESSAGE".
    [[noreturn]] void Fail(std::string_view message) const;
    /// Throws a LoadError: "... expected WHAT, got DESCRIPTION-OF-VALUE".
    [[noreturn]] void Expected(std::string_view what, const nlohmann::json& got) const;

  private:
    std::string file_;
    std::vector<std::string> segments_;
};

/// Steps into a key or index for the lifetime of the scope.
class PathScope {
  public:
    template <class K>
    PathScope(JsonLocation& at, K key) : at_(at) {
        at_.Push(key);
    }
    ~PathScope() { at_.Pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

  private:
    JsonLocation& at_;
};

/// A short description of a JSON value for error messages: `string "abc"`, `number 3`, ...
std::string DescribeJson(const nlohmann::json& value);

}  // namespace engine
