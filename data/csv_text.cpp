/*
 * Supplies the text primitives of the CSV code: trimming, splitting and a check for separators.
 * Trim peels one space at a time off either end, using helpers that report the byte length of what
 * they found. Split returns views into the caller's text, which therefore has to outlive the
 * parts.
 */
#include "data/csv_text.h"

#include <array>

namespace csv_text {
namespace {

// UTF-8 forms of the white space that sits around cells in hand-edited tables.
constexpr std::array<std::string_view, 20> kUnicodeSpaces = {
    "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
    "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u2028",
    "\u2029", "\u202F", "\u205F", "\u3000", "\u0085", "\uFEFF"};

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Length of the white space at the front of the text, 0 when there is none.
std::size_t SpaceAtFront(std::string_view text) {
    if (text.empty()) return 0;
    if (IsAsciiSpace(text.front())) return 1;
    // Whole byte sequences are compared: a no-break space is two bytes long, a full-width space
    // three.
    for (std::string_view space : kUnicodeSpaces)
        if (text.starts_with(space)) return space.size();
    return 0;
}

// The sequences start with a lead byte, so in valid UTF-8 a match cannot begin inside another
// character.
std::size_t SpaceAtBack(std::string_view text) {
    if (text.empty()) return 0;
    if (IsAsciiSpace(text.back())) return 1;
    for (std::string_view space : kUnicodeSpaces)
        if (text.ends_with(space)) return space.size();
    return 0;
}

}  // namespace

std::string Trim(std::string_view text) {
    while (std::size_t n = SpaceAtFront(text)) text.remove_prefix(n);
    while (std::size_t n = SpaceAtBack(text)) text.remove_suffix(n);
    return std::string(text);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // Added even when nothing follows the last separator: "a," gives "a" and "".
    parts.push_back(text.substr(start));
    return parts;
}

bool BreaksCell(std::string_view text) {
    return text.find_first_of(",\n\r") != std::string_view::npos;
}

}  // namespace csv_text
