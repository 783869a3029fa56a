/*
 * Reads and writes a flat text of groups, each a run of items, with one separator character for
 * groups and another for items. The reader splits the text once, and its typed getters all go
 * through Text, giving nullopt for an absent or malformed item. It keeps views, not copies, so the
 * source text must outlive it. The writer appends in order, and values must not contain a
 * separator, since items are found by position alone.
 */
#include "core/archive_text.h"

#include <charconv>

namespace {

// Empty parts are kept so positions hold: n separators give n + 1 parts, and empty text gives one
// empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// NUL counts as space too, so zero padding around a value is trimmed.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\0';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        const char w = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] + 32) : word[i];
        if (c != w) return false;
    }
    return true;
}

}  // namespace

ArchiveReader::ArchiveReader(std::string_view text) {
    for (std::string_view group : Split(text, kArchiveGroupSeparator)) {
        groups_.push_back(Split(group, kArchiveItemSeparator));
    }
}

// An item that is present but empty gives an empty view, not nullopt.
std::optional<std::string_view> ArchiveReader::Text(std::size_t group, std::size_t item) const {
    if (group >= groups_.size() || item >= groups_[group].size()) return std::nullopt;
    return groups_[group][item];
}

std::optional<bool> ArchiveReader::Bool(std::size_t group, std::size_t item) const {
    const auto text = Text(group, item);
    if (!text) return std::nullopt;
    const std::string_view word = Trim(*text);
    if (EqualsIgnoringCase(word, "true")) return true;
    if (EqualsIgnoringCase(word, "false")) return false;
    return std::nullopt;
}

std::optional<int> ArchiveReader::Int(std::size_t group, std::size_t item) const {
    const auto text = Text(group, item);
    if (!text) return std::nullopt;
    std::string_view digits = Trim(*text);
    // std::from_chars does not accept a plus sign but does accept a minus, so one plus is dropped
    // here and the digit check then turns away "-5" and "+-5".
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole item must be used up: "12a" fails on the leftover letter and 2147483648 on
    // overflow.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

void ArchiveWriter::NextGroup() {
    text_ += kArchiveGroupSeparator;
    groupEmpty_ = true;
}

// Runs before every item. An added empty string also clears the flag, so it still holds its
// position.
void ArchiveWriter::Separate() {
    if (!groupEmpty_) text_ += kArchiveItemSeparator;
    groupEmpty_ = false;
}

void ArchiveWriter::Add(bool value) {
    Separate();
    text_ += value ? "True" : "False";
}

void ArchiveWriter::Add(int value) {
    Separate();
    // A minus sign would read as an item separator and shift every later item; the saved
    // counters are never negative in play, so a negative value is stored as 0.
    text_ += std::to_string(value < 0 ? 0 : value);
}

// Separators inside the value become colons, which keeps later items in place but cannot be undone
// on reading.
void ArchiveWriter::Add(std::string_view value) {
    Separate();
    for (char c : value) {
        text_ += c == kArchiveGroupSeparator || c == kArchiveItemSeparator ? ':' : c;
    }
}
