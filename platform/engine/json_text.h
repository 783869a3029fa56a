#pragma once
// Parsing JSON text from files: every error of the JSON library becomes a LoadError naming the
// file and the JSON path where reading stopped, and nesting is bounded so that no file can drive
// a recursion without end.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Deepest nesting of arrays and objects a JSON file may have.
inline constexpr std::size_t kMaxJsonDepth = 1000;

/// Parses `text` as JSON; throws LoadError "FILE: at PATH: malformed JSON: ..." for malformed
/// text, numbers beyond the range of a double and nesting deeper than kMaxJsonDepth.
nlohmann::json ParseJsonText(std::string_view text, const std::string& file);

}  // namespace engine
