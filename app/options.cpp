/*
 * Turns command-line arguments into an AppOptions and builds the help text, both from one static
 * table. Parsing looks each name up in the table, settles where its value comes from and lets the
 * row's function check and store it; the first failure ends the parse with an error message and no
 * options. The help walks the same rows, so a new row shows up in both, then adds control and name
 * lists taken from the HUD and the engine.
 */
#include "app/options.h"

#include "platform/debugview/debug_view.h"

#include "platform/ads/ads.h"
#include "platform/input/keys.hpp"
#include "ui/hud_keys.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <span>

namespace app {
namespace {

// One option: its name, the placeholder of its value ("" for a flag), its help line, and
// what it sets.
struct OptionSpec {
    const char* name;
    // Also decides the parsing: an empty placeholder makes the option a flag that refuses a value,
    // any other text makes a value compulsory.
    const char* value;
    const char* help;
    // Returns false to reject the value. It may have written to the options by then, which does no
    // harm because ParseOptions drops them on failure.
    std::function<bool(AppOptions&, const std::string&)> apply;
};

// "Title: a b c ..." wrapped at 96 columns, the names indented under the first.
std::string NameList(const char* title, std::span<const std::string_view> names) {
    std::string text = std::string("\n") + title + ":\n ";
    size_t column = 1;
    for (std::string_view name : names) {
        // The 1 is the blank before the name: at column 90 a 5-letter name still fits (96), a
        // 6-letter one starts a new line (97).
        if (column + 1 + name.size() > 96) {
            text += "\n ";
            column = 1;
        }
        text += " ";
        text += name;
        column += 1 + name.size();
    }
    return text + "\n";
}

// The triggers are axes, not buttons, so they are tested first; a control with neither a trigger
// nor a button shows as "-".
std::string PadName(const HudKeys::PadControl& pad) {
    if (pad.trigger == engine::GamepadAxis::LeftTrigger) return "lefttrigger";
    if (pad.trigger == engine::GamepadAxis::RightTrigger) return "righttrigger";
    if (pad.button == engine::GamepadButton::Count) return "-";
    return std::string(engine::GamepadButtonName(pad.button));
}

// The desktop controls beside the on-screen HUD: a key and a pad control for each button.
std::string ControlsText() {
    std::string text =
        "\nControls (key, game controller):\n"
        "  w a s d, arrows  left stick     move (the joystick)\n"
        "  mouse drag       right stick    turn the camera\n"
        "  j                x              brute: attack\n"
        "  k                y              brute: grab the nearest object in reach, or throw it\n";
    for (const HudKeys::Binding& b : HudKeys::Bindings()) {
        std::string line = "  " + std::string(engine::KeyName(b.key));
        // Columns 19 and 34 match the fixed rows above. resize also cuts, so a key name over 17
        // characters or a pad name over 15 would lose its end.
        line.resize(19, ' ');
        line += PadName(b.pad);
        line.resize(34, ' ');
        text += line + b.meaning + "\n";
    }
    return text;
}

// Accepts a whole number from 0 up that fills the text: "12x" stops early, an empty text or an
// overflow sets ec, and "-5" parses but fails the sign test, leaving -5 in `out`.
bool ParseWhole(const std::string& text, long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// "WxH" with both sides 64..16384.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    // "1280x720" splits at the first x into 1280 and 720; a second x stays in the height and fails
    // there. Width and height are written only once both sides pass.
    if (!ParseWhole(text.substr(0, x), w) || !ParseWhole(text.substr(x + 1), h)) return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// stod throws on text that is no number or out of range, hence the catch. It also stops quietly at
// trailing text, so `used` is compared: "1.5s" uses 3 of 4 characters and fails. NaN fails the `>=
// 0` test.
bool ParseSeconds(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && out >= 0;
    } catch (...) {
        return false;
    }
}

// Covers the full uint64_t range, which ParseWhole's signed long cannot; from_chars takes no minus
// sign for an unsigned type.
bool ParseSeed(const std::string& text, uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Built once on first use and then constant, so ParseOptions can hold a pointer to a row. The row
// order is the order in the help. Several rows return the assignment itself: a flag's `= true`
// yields true, and a text option succeeds when the stored text is not empty.
const std::vector<OptionSpec>& Table() {
    static const std::vector<OptionSpec> table = {
        {"--headless", "", "run without a window, with fixed 1/60 s frames",
         [](AppOptions& o, const std::string&) { return o.headless = true; }},
        {"--scene", "NAME", "the first scene (assets/scenes/NAME.json; default Splash)",
         [](AppOptions& o, const std::string& v) { return !(o.scene = v).empty(); }},
        {"--frames", "N", "stop after N frames",
         [](AppOptions& o, const std::string& v) { return ParseWhole(v, o.frames); }},
        {"--seconds", "N", "stop after N seconds",
         [](AppOptions& o, const std::string& v) { return ParseSeconds(v, o.seconds); }},
        {"--seed", "N", "seed of the random numbers",
         [](AppOptions& o, const std::string& v) {
             // Parsed into a local first, since `seed` in the options is an optional and stays
             // unset unless the number is good.
             uint64_t seed = 0;
             if (!ParseSeed(v, seed)) return false;
             o.seed = seed;
             return true;
         }},
        {"--data-dir", "DIR", "the data folder (prefs, logs); default the user data folder",
         [](AppOptions& o, const std::string& v) { return !(o.dataDir = v).empty(); }},
        {"--assets", "DIR", "the assets folder",
         [](AppOptions& o, const std::string& v) { return !(o.assets = v).empty(); }},
        {"--ads", "house|watch|close|nofill",
         "what the local ad network's viewer does (default: the house ad; headless: watch)",
         [](AppOptions& o, const std::string& v) {
             o.ads = engine::ParseAdViewer(v);
             return o.ads.has_value();
         }},
        {"--mode", "free|mission|siege", "the mode of the main game (default: free roam)",
         [](AppOptions& o, const std::string& v) {
             o.mode = GameTypeByName(v);
             return o.mode.has_value();
         }},
        {"--hero", "KIND", "the hero the game scene puts in the city (kinds below)",
         [](AppOptions& o, const std::string& v) {
             const std::optional<HeroKind> kind = HeroKindByName(v);
             // `hero` has a default instead of an unset state, so it is replaced only by a kind
             // that was found.
             if (kind) o.hero = *kind;
             return kind.has_value();
         }},
        {"--crime", "N", "start the game at crime level N, 0 to 5 (default 0)",
         [](AppOptions& o, const std::string& v) {
             long level = 0;
             // The range is checked while the level is still a long, before the narrowing to int:
             // "5" passes, "6" is refused.
             if (!ParseWhole(v, level) || level > 5) return false;
             o.crimeLevel = static_cast<int>(level);
             return true;
         }},
        {"--unlock-skills", "",
         "open every skill button for this run (the save keeps its own locks)",
         [](AppOptions& o, const std::string&) { return o.unlockSkills = true; }},
        {"--script", "FILE", "play timed input from a JSON file (format in the README)",
         [](AppOptions& o, const std::string& v) { return !(o.script = v).empty(); }},
        {"--trace", "FILE", "write a JSON line of the game's state per second of game time",
         [](AppOptions& o, const std::string& v) { return !(o.trace = v).empty(); }},
        {"--print-save", "", "print the save archive of the data folder as JSON and exit",
         [](AppOptions& o, const std::string&) { return o.printSave = true; }},
        {"--screenshot", "FILE", "write the last frame drawn as a PNG file when the run ends",
         [](AppOptions& o, const std::string& v) { return !(o.screenshot = v).empty(); }},
        {"--debug-draw", "physics|nav",
         "draw colliders and contacts, or the navmesh, over the scene (F3 cycles them)",
         [](AppOptions& o, const std::string& v) {
             o.debugDraw = v;
             return engine::ParseDebugDrawMode(v).has_value();
         }},
        {"--window", "WxH", "the window size in screen points (default 1280x720)",
         [](AppOptions& o, const std::string& v) {
             return ParseWindowSize(v, o.windowWidth, o.windowHeight);
         }},
        {"--help", "", "show this list",
         [](AppOptions& o, const std::string&) { return o.help = true; }},
    };
    return table;
}

}  // namespace

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // Only names starting with "--" are split, at the first '=', so "--script=a=b.json" gives
        // the value "a=b.json".
        if (size_t eq = name.find('='); eq != std::string::npos && name.rfind("--", 0) == 0) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : Table()) {
            if (name == s.name) spec = &s;
        }
        if (!spec) {
            error = "unknown option " + name + " (see --help)";
            return std::nullopt;
        }
        // After this step `value` is final: the text after '=', the next argument, or empty for a
        // flag.
        const bool takesValue = spec->value[0] != '\0';
        if (takesValue && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value " + spec->value;
                return std::nullopt;
            }
            // Advancing `i` keeps the value from being read as an option of its own. It is taken
            // whatever it looks like, so "--scene --help" asks for a scene named "--help".
            value = args[++i];
        } else if (!takesValue && inlineValue) {
            error = name + " takes no value";
            return std::nullopt;
        }
        // Options apply in the order given, so when one is repeated the later value replaces the
        // earlier.
        if (!spec->apply(options, value)) {
            error = "bad value \"" + value + "\" for " + name + " " + spec->value;
            return std::nullopt;
        }
    }
    return options;
}

std::string HelpText() {
    auto left = [](const OptionSpec& s) {
        return std::string("  ") + s.name + (s.value[0] ? std::string(" ") + s.value : "");
    };
    // The first pass finds the widest left column, so that the help texts line up two blanks after
    // it. The --ads row is the widest at 32 characters, so help starts after 34, and "  --frames
    // N" (12) gets 22 blanks.
    size_t width = 0;
    for (const OptionSpec& s : Table()) width = std::max(width, left(s).size());
    std::string text = "Usage: herocity [options]\n\nOptions:\n";
    for (const OptionSpec& s : Table()) {
        std::string line = left(s);
        line.resize(width + 2, ' ');
        text += line + s.help + "\n";
    }
    text += NameList("Hero kinds (--hero; also hulk = brute, iron = flying, sprite = web)",
                     HeroKindNames());
    text += ControlsText();
    text += NameList("Key names (key bindings, input scripts)", engine::KeyNames());
    text += NameList("Game controller buttons", engine::GamepadButtonNames());
    return text;
}

}  // namespace app
