/*
 * Turns the text parameters of story steps into numbers. A parameter is cut at its separator, each
 * piece has to parse in full, and one bad piece rejects the whole parameter, so the caller gets
 * nullopt and not a partial result. A separate switch tells which step kinds carry a count list.
 */
#include "core/manager_vars_mession.hpp"

#include <charconv>
#include <string>

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Parses the whole item as a number (surrounding blanks and a leading '+' allowed).
template <class Number>
std::optional<Number> ParseNumber(std::string_view item) {
    item = Trim(item);
    // from_chars accepts a minus sign but not a plus, so the plus is dropped first.
    if (!item.empty() && item.front() == '+') item.remove_prefix(1);
    if (item.empty()) return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    // from_chars stops at the first character it cannot use: "12x" leaves `end` before the x and
    // is rejected, as is an out-of-range number.
    if (error != std::errc{} || end != item.data() + item.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> items;
    for (;;) {
        const auto at = text.find(separator);
        // Empty pieces are kept, so "1,,2" gives three items and empty text gives one empty item,
        // which ParseNumber then rejects.
        items.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return items;
        text.remove_prefix(at + 1);
    }
}

}  // namespace

std::optional<glm::vec3> ParseMessionPosition(std::string_view code_Paramer) {
    const auto items = Split(code_Paramer, ',');
    if (items.size() != 3) return std::nullopt;
    glm::vec3 position{};
    for (int axis = 0; axis < 3; ++axis) {
        const auto value = ParseNumber<float>(items[axis]);
        if (!value) return std::nullopt;
        position[axis] = *value;
    }
    return position;
}

std::optional<std::vector<int>> ParseMessionEnemyCounts(std::string_view code_Paramer) {
    std::vector<int> counts;
    for (const auto item : Split(code_Paramer, '~')) {
        const auto value = ParseNumber<int>(item);
        if (!value) return std::nullopt;
        counts.push_back(*value);
    }
    return counts;
}

bool MessionTypeReadsEnemyCounts(MessionType type) {
    switch (type) {
        case MessionType::击杀普通敌人:
        case MessionType::击杀吉普车与普通敌人:
        case MessionType::击杀坦克与普通敌人:
        case MessionType::摧毁车辆:
            return true;
        default:
            return false;
    }
}
