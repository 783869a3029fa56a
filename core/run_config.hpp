#pragma once
// What the launch chose for this run (--hero, --mode, --crime, --unlock-skills): the hero kind
// that the game scene's hero spawn reads, the crime level the spawner starts at, whether the
// HUD opens every skill, and the command-line names of the modes and hero kinds.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/manager_vars_enums.hpp"

/// The hero a run starts with.
enum class HeroKind : std::uint8_t {
    Brute,         ///< the HUD-driven brute (PlayerMove with HulkMove); the default
    ModularBrute,  ///< the modular brute (PlayerMoveCtrl of kind HULK with HulkEventCtrl)
    Flying,        ///< the flying armoured hero (IRON)
    Web,           ///< the web-slinger (SPRITE)
    Mech,          ///< the hero starting in the walking mech suit
};

/// Settings of the run that the launch sets once, before the first scene loads.
struct RunConfig {
    HeroKind hero = HeroKind::Brute;  ///< which hero the game scene puts in the city
    int crimeLevel = 0;  ///< the crime level (0..5) the spawner's first pass starts the game at
    bool unlockSkills = false;  ///< every skill button is open for this run (the save is untouched)

    /// The run's settings (one per process).
    static RunConfig& Get();
};

/// The command-line name of a hero kind ("brute", "flying", ...).
std::string_view HeroKindName(HeroKind kind);
/// The hero kind with this name or alias ("hulk" = brute, "iron" = flying, "sprite" = web).
std::optional<HeroKind> HeroKindByName(std::string_view name);
/// Every hero kind's name, in enum order.
std::span<const std::string_view> HeroKindNames();

/// The command-line name of a mode: "free", "mission" or "siege".
std::string_view GameTypeName(GameType type);
/// The mode with this command-line name; nothing when unknown.
std::optional<GameType> GameTypeByName(std::string_view name);
