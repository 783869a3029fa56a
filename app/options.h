#pragma once
// Command-line options of the game. To add one: a field in AppOptions and one row in the
// table in options.cpp (name, value placeholder, help, and how it sets the field).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/run_config.hpp"
#include "platform/ads/ads.h"

namespace app {

struct AppOptions {
    bool headless = false;  ///< no window; fixed 1/60 s frames
    std::string scene = "Splash";
    long frames = -1;     ///< stop after N frames (-1: no limit)
    double seconds = -1;  ///< stop after N seconds (-1: no limit)
    std::optional<uint64_t> seed;
    std::string dataDir;                  ///< "" = the user data folder of SDL_GetPrefPath
    std::string assets;                   ///< "" = the compiled-in assets folder
    std::string screenshot;               ///< "" = none; else a PNG of the last frame drawn
    std::optional<engine::AdViewer> ads;  ///< the ad viewer; unset: house ad, headless watch
    std::optional<GameType> mode;         ///< sets ManagerVars.gameType; unset: as authored
    HeroKind hero = HeroKind::Brute;      ///< the hero the game scene spawns
    int crimeLevel = 0;                   ///< the crime level the game starts at (0..5)
    bool unlockSkills = false;            ///< every skill open for this run, save untouched
    std::string script;                   ///< "" = none; else timed input played (JSON)
    std::string trace;                    ///< "" = none; else a JSON line of state per second
    bool help = false;
    bool printSave = false;  ///< print the restored save archive as JSON and exit
    std::string debugDraw;   ///< "" none; "physics" or "nav": the debug view at start
    int windowWidth = 1280;  ///< window size in screen points (--window WxH)
    int windowHeight = 720;
};

/// The parsed options, or nothing with `error` set ("--frames needs a whole number", ...).
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
/// The --help text listing every option.
std::string HelpText();

}  // namespace app
