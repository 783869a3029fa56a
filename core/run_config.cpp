/*
 * Translates hero kinds and game modes to and from their command-line names, and holds the
 * settings of the run. Names sit in tables indexed by enum value.
 */
#include "core/run_config.hpp"

#include <array>

namespace {

// The order must match HeroKind, since the lookups cast between index and enum value.
constexpr std::array<std::string_view, 5> kHeroNames = {"brute", "brute-modular", "flying", "web",
                                                        "mech"};
constexpr std::array<std::string_view, 3> kModeNames = {"free", "mission", "siege"};

struct Alias {
    std::string_view name;
    HeroKind kind;
};
// The names the heroes' own components use for their kinds.
constexpr std::array<Alias, 3> kHeroAliases = {
    {{"hulk", HeroKind::Brute}, {"iron", HeroKind::Flying}, {"sprite", HeroKind::Web}}};

}  // namespace

RunConfig& RunConfig::Get() {
    // Created on the first call; every caller gets the same object, so a change made through the
    // reference is seen everywhere.
    static RunConfig config;
    return config;
}

std::string_view HeroKindName(HeroKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    return i < kHeroNames.size() ? kHeroNames[i] : "unknown";
}

std::optional<HeroKind> HeroKindByName(std::string_view name) {
    for (std::size_t i = 0; i < kHeroNames.size(); ++i) {
        if (kHeroNames[i] == name) return static_cast<HeroKind>(i);
    }
    // Aliases work one way: "hulk" gives Brute, but HeroKindName returns "brute" for it.
    for (const Alias& alias : kHeroAliases) {
        if (alias.name == name) return alias.kind;
    }
    return std::nullopt;
}

std::span<const std::string_view> HeroKindNames() {
    return kHeroNames;
}

std::string_view GameTypeName(GameType type) {
    // A negative value becomes a huge index here and so yields "unknown".
    const auto i = static_cast<std::size_t>(type);
    return i < kModeNames.size() ? kModeNames[i] : "unknown";
}

std::optional<GameType> GameTypeByName(std::string_view name) {
    for (std::size_t i = 0; i < kModeNames.size(); ++i) {
        if (kModeNames[i] == name) return static_cast<GameType>(i);
    }
    return std::nullopt;
}
