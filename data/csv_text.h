#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace csv_text {

/// Removes white space around the text, the Unicode spaces (full-width, no-break) included.
std::string Trim(std::string_view text);
/// Splits at every separator; n separators give n + 1 parts.
std::vector<std::string_view> Split(std::string_view text, char separator);
/// True when the text holds a cell or line separator, so it cannot be written as one cell.
bool BreaksCell(std::string_view text);

}  // namespace csv_text
