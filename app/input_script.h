#pragma once
// Timed input for a run (--script FILE): a JSON array of events in time order, each with `t`
// (seconds of game time since the start of the run) and one of
//   {"key": "w", "down": true}                       a key, by the names --help lists
//   {"button": "a", "down": true}                    a game-controller button
//   {"axis": "Horizontal", "value": 0.5}             a named axis, -1..1, held until changed
//   {"touch": 0, "phase": "down", "x": 640, "y": 360}  down|move|up, pixels from the top-left
//   {"click": "Canvas/SomeButton"}                   a widget by its object path
// Everything goes through the same input service as a player's input, injected at the start
// of the first frame whose game time is at least `t`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/input.hpp"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace app {

/// One event of an input script.
struct ScriptEvent {
    enum class Kind : std::uint8_t { Key, Button, Axis, Touch, Click };
    double t = 0;  ///< seconds of game time since the start of the run
    Kind kind = Kind::Key;
    engine::Key key = engine::Key::Unknown;                   ///< Key
    engine::GamepadButton button = engine::GamepadButton::A;  ///< Button
    engine::InputAxis axis = engine::InputAxis::Horizontal;   ///< Axis
    bool down = false;                                        ///< Key, Button
    float value = 0;                                          ///< Axis
    int touch = 0;                                            ///< Touch: the finger's id
    engine::TouchPhase phase = engine::TouchPhase::Began;     ///< Touch
    glm::vec2 position{0.0f};                                 ///< Touch: pixels, origin top-left
    std::string path;                                         ///< Click: the widget's object path
};

/// The events of a script's text; nothing with `error` naming the event and what is wrong
/// ("event 3: unknown key \"foo\"").
std::optional<std::vector<ScriptEvent>> ParseInputScript(std::string_view text, std::string& error);
/// The file a script name stands for: the path itself when it exists, else the game's own
/// script of that name under the assets' "scripts" folder when there is one, else the path.
std::string ScriptPath(const std::string& file);
/// The events of a script file (found as ScriptPath does); nothing with `error` naming the file
/// (and event).
std::optional<std::vector<ScriptEvent>> LoadInputScript(const std::string& file,
                                                        std::string& error);

/// Where a click lands: the centre of the widget's rect on the screen as last laid out, in
/// pixels from the bottom-left; nothing when the object is not a widget.
std::optional<glm::vec2> WidgetScreenCentre(engine::SceneObject& widget);

/// Plays a script's events into an input service as game time passes.
class ScriptPlayer {
  public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events);
    /// Injects every event due by `time` (seconds since the start). False, with `error` set,
    /// when an event cannot be played (a click on an object the scene lacks or on no widget).
    bool Play(engine::World& world, engine::Input& input, double time, std::string& error);
    /// True once every event has been played.
    bool Finished() const { return next_ >= events_.size(); }

  private:
    bool PlayOne(engine::World& world, engine::Input& input, const ScriptEvent& event,
                 std::string& error);

    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
};

/// The finger id under which clicks touch the screen (scripts' own touches use 0 and up).
inline constexpr int kClickTouchId = -1;
/// The controller id under which a script's buttons are pressed.
inline constexpr int kScriptPadId = -1;

}  // namespace app
