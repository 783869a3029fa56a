/*
 * Turns a JSON input script into timed events and plays them into the input service as game time
 * reaches them. LoadInputScript finds and reads the file, and ParseInputScript checks the events
 * through EventReader before any is played; the first problem rejects the whole script.
 * ScriptPlayer then owns the list and keeps its place between frames, which works because the
 * events are in time order. Widget paths are resolved only while playing, in the scene of that
 * moment.
 */
#include "app/input_script.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/file_io.h"
#include "platform/ui/rect_transform.h"

namespace app {
namespace {

using Json = nlohmann::json;

constexpr int kMaxTouchId = 31;

// One event kind: its name is also the JSON key that marks it, and unused field slots are null.
struct KindSpec {
    const char* name;
    ScriptEvent::Kind kind;
    std::array<const char*, 4> fields;  // the other fields it takes (besides "t")
};

constexpr std::array<KindSpec, 5> kKinds = {{
    {"key", ScriptEvent::Kind::Key, {"down"}},
    {"button", ScriptEvent::Kind::Button, {"down"}},
    {"axis", ScriptEvent::Kind::Axis, {"value"}},
    {"touch", ScriptEvent::Kind::Touch, {"phase", "x", "y"}},
    {"click", ScriptEvent::Kind::Click, {}},
}};

// Shortens a value for an error message: above 60 bytes it keeps 57 and adds three dots, so the
// result is 60 at most.
std::string Shown(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// Reads one event; "" when it is good, else what is wrong with it.
class EventReader {
  public:
    // Holds references only, so the JSON and the event must outlive the reader.
    EventReader(const Json& json, ScriptEvent& event) : json_(json), event_(event) {}

    // Checks in a fixed order: time, exactly one kind, no foreign fields, then the kind's own
    // values. The event may be half filled when a problem is returned; ParseInputScript then drops
    // the whole list.
    std::string Read(double previousT) {
        if (!json_.is_object()) return "expected an object, got " + Shown(json_);
        if (std::string e = ReadTime(previousT); !e.empty()) return e;
        const KindSpec* spec = nullptr;
        for (const KindSpec& k : kKinds) {
            if (!json_.contains(k.name)) continue;
            if (spec) {
                return std::string("has both \"") + spec->name + "\" and \"" + k.name +
                       "\" (one kind per event)";
            }
            spec = &k;
        }
        if (!spec) return R"(needs one of "key", "button", "axis", "touch" or "click")";
        // Catches misspelt or misplaced fields, such as "down" in an axis event, which would
        // otherwise be ignored without a word.
        for (const auto& [name, value] : json_.items()) {
            if (name == "t" || name == spec->name) continue;
            bool known = false;
            // The null test comes first because comparing a string with a null pointer is
            // undefined.
            for (const char* field : spec->fields) known = known || (field && name == field);
            if (!known) {
                return "unknown field \"" + name + "\" for a " + spec->name + " event";
            }
        }
        event_.kind = spec->kind;
        switch (spec->kind) {
            case ScriptEvent::Kind::Key:
                return ReadKey();
            case ScriptEvent::Kind::Button:
                return ReadButton();
            case ScriptEvent::Kind::Axis:
                return ReadAxis();
            case ScriptEvent::Kind::Touch:
                return ReadTouch();
            case ScriptEvent::Kind::Click:
                return ReadClick();
        }
        return "";
    }

  private:
    // Equal times are allowed, so several events can fall into one frame; the first event is
    // compared with 0.
    std::string ReadTime(double previousT) {
        if (!json_.contains("t")) return R"(missing "t" (seconds of game time))";
        const Json& t = json_["t"];
        if (!t.is_number()) return "\"t\" must be a number of seconds, got " + Shown(t);
        event_.t = t.get<double>();
        if (!std::isfinite(event_.t) || event_.t < 0) return "\"t\" must not be negative";
        if (event_.t < previousT) {
            // dump() prints 0.5 as 0.5, where std::to_string would give 0.500000.
            return "t " + Shown(t) + " goes back before the previous event's t " +
                   Json(previousT).dump() + " (events are in time order)";
        }
        return "";
    }

    // The field must exist, since operator[] on a const JSON object cannot add a missing key and
    // is undefined for it. Read has found the kind's name by then, and ReadTouch tests for "phase"
    // itself.
    std::string ReadString(const char* name, std::string& out) {
        const Json& v = json_[name];
        if (!v.is_string()) return std::string("\"") + name + "\" must be a text, got " + Shown(v);
        out = v.get<std::string>();
        return "";
    }

    std::string ReadNumber(const char* name, double& out) {
        if (!json_.contains(name)) return std::string("missing \"") + name + "\"";
        const Json& v = json_[name];
        if (!v.is_number()) {
            return std::string("\"") + name + "\" must be a number, got " + Shown(v);
        }
        out = v.get<double>();
        return "";
    }

    std::string ReadDown() {
        if (!json_.contains("down")) return R"(missing "down" (true or false))";
        const Json& v = json_["down"];
        if (!v.is_boolean()) return "\"down\" must be true or false, got " + Shown(v);
        event_.down = v.get<bool>();
        return "";
    }

    std::string ReadKey() {
        std::string name;
        if (std::string e = ReadString("key", name); !e.empty()) return e;
        event_.key = engine::KeyByName(name);
        if (event_.key == engine::Key::Unknown) {
            return "unknown key \"" + name + "\" (herocity --help lists the key names)";
        }
        return ReadDown();
    }

    std::string ReadButton() {
        std::string name;
        if (std::string e = ReadString("button", name); !e.empty()) return e;
        event_.button = engine::GamepadButtonByName(name);
        if (event_.button == engine::GamepadButton::Count) {
            return "unknown button \"" + name + "\" (herocity --help lists the button names)";
        }
        return ReadDown();
    }

    std::string ReadAxis() {
        std::string name;
        if (std::string e = ReadString("axis", name); !e.empty()) return e;
        // AxisByName reports an unknown name by throwing; its text becomes the returned problem
        // like any other.
        try {
            event_.axis = engine::Input::AxisByName(name);
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        double value = 0;
        if (std::string e = ReadNumber("value", value); !e.empty()) return e;
        // Written as a negated range so that a NaN would be refused too.
        if (!(value >= -1 && value <= 1))
            return "\"value\" " + Json(value).dump() + " is not in -1..1";
        event_.value = static_cast<float>(value);
        return "";
    }

    std::string ReadTouch() {
        const Json& id = json_["touch"];
        // Checked as long long before the narrowing to int below: 4294967296 is refused here
        // instead of turning into finger 0.
        if (!id.is_number_integer() || id.get<long long>() < 0 ||
            id.get<long long>() > kMaxTouchId) {
            return "\"touch\" must be a finger id 0.." + std::to_string(kMaxTouchId) + ", got " +
                   Shown(id);
        }
        event_.touch = id.get<int>();
        if (!json_.contains("phase")) return R"(missing "phase" ("down", "move" or "up"))";
        std::string phase;
        if (std::string e = ReadString("phase", phase); !e.empty()) return e;
        if (phase == "down") {
            event_.phase = engine::TouchPhase::Began;
        } else if (phase == "move") {
            event_.phase = engine::TouchPhase::Moved;
        } else if (phase == "up") {
            event_.phase = engine::TouchPhase::Ended;
        } else {
            return "unknown phase \"" + phase + R"(" (the phases are "down", "move" and "up"))";
        }
        double x = 0;
        double y = 0;
        if (std::string e = ReadNumber("x", x); !e.empty()) return e;
        if (std::string e = ReadNumber("y", y); !e.empty()) return e;
        // Kept in the script's own top-left coordinates; PlayOne flips y with the screen height of
        // that moment.
        event_.position = {static_cast<float>(x), static_cast<float>(y)};
        return "";
    }

    std::string ReadClick() {
        if (std::string e = ReadString("click", event_.path); !e.empty()) return e;
        if (event_.path.empty()) return R"("click" needs the widget's object path)";
        return "";
    }

    const Json& json_;
    ScriptEvent& event_;
};

}  // namespace

// Returns every event or none; error is written only on failure. The extra arguments to parse mean
// no callback and no exceptions, so bad JSON comes back as a discarded value.
std::optional<std::vector<ScriptEvent>> ParseInputScript(std::string_view text,
                                                         std::string& error) {
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!document.is_array()) {
        error = "expected a JSON array of events, got " + Shown(document);
        return std::nullopt;
    }
    // Sized up front, so events[i] belongs to document[i] and the reader fills it in place.
    std::vector<ScriptEvent> events(document.size());
    double previousT = 0;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const std::string problem = EventReader(document[i], events[i]).Read(previousT);
        if (!problem.empty()) {
            error = "event " + std::to_string(i) + " " + Shown(document[i]) + ": " + problem;
            return std::nullopt;
        }
        previousT = events[i].t;
    }
    return events;
}

// A path that exists as given wins over a shipped script of the same name. When neither exists the
// given name comes back, so the error in LoadInputScript names what was asked for. The error_code
// overloads keep a file system failure from throwing.
std::string ScriptPath(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return file;
    const std::filesystem::path shipped =
        std::filesystem::path(engine::AssetRoot()) / "scripts" / file;
    return std::filesystem::exists(shipped, ec) ? shipped.string() : file;
}

std::optional<std::vector<ScriptEvent>> LoadInputScript(const std::string& name,
                                                        std::string& error) {
    const std::string file = ScriptPath(name);
    const std::optional<std::string> text = engine::ReadFileText(file);
    if (!text) {
        error = "cannot read the input script " + file;
        return std::nullopt;
    }
    std::optional<std::vector<ScriptEvent>> events = ParseInputScript(*text, error);
    if (!events) error = "input script " + file + ": " + error;
    return events;
}

// Bounds are used as x, y, width, height: 100, 40, 200, 60 gives the centre 200, 70. Without a
// RectTransform there is no centre.
std::optional<glm::vec2> WidgetScreenCentre(engine::SceneObject& widget) {
    const auto* rect = widget.GetComponent<engine::ui::RectTransform>();
    if (!rect) return std::nullopt;
    const glm::vec4 bounds = rect->ScreenBounds();  // as the canvas laid it out last
    return glm::vec2(bounds.x + 0.5f * bounds.z, bounds.y + 0.5f * bounds.w);
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

// Plays every event that is due, in order, and stops at the first that fails. next_ moves past a
// failed event too, so a further call would go on with the one after it. With frames of 1/60 s, an
// event at 0.5 plays once 30 frames have passed.
bool ScriptPlayer::Play(engine::World& world, engine::Input& input, double time,
                        std::string& error) {
    // Within a microsecond counts as reached: game time sums frame times in floating point.
    while (next_ < events_.size() && events_[next_].t <= time + 1e-6) {
        if (!PlayOne(world, input, events_[next_], error)) {
            error = "input script event " + std::to_string(next_) + ": " + error;
            ++next_;
            return false;
        }
        ++next_;
    }
    return true;
}

bool ScriptPlayer::PlayOne(engine::World& world, engine::Input& input, const ScriptEvent& event,
                           std::string& error) {
    switch (event.kind) {
        case ScriptEvent::Kind::Key:
            input.InjectKey(event.key, event.down);
            return true;
        case ScriptEvent::Kind::Button:
            input.ControllerButton(kScriptPadId, event.button, event.down);
            return true;
        case ScriptEvent::Kind::Axis:
            input.InjectAxis(event.axis, event.value);
            return true;
        case ScriptEvent::Kind::Touch: {
            // Scripts give SDL's top-left origin; the input service counts from the bottom.
            const float height = static_cast<float>(input.ScreenSize().y);
            // On a screen 720 high, a script y of 100 becomes 620.
            input.InjectTouch(event.touch, event.phase,
                              {event.position.x, height - event.position.y});
            return true;
        }
        case ScriptEvent::Kind::Click: {
            // Looked up when the click is due, so the widget need not exist when the script is
            // loaded.
            engine::SceneObject* widget = world.Find(event.path);
            if (!widget) {
                error = "no active object \"" + event.path + "\" to click in scene " +
                        world.SceneName();
                return false;
            }
            const std::optional<glm::vec2> centre = WidgetScreenCentre(*widget);
            if (!centre) {
                error = "\"" + event.path + "\" is not a widget (it has no UI.RectTransform)";
                return false;
            }
            // Press and release go in together, in one frame. The centre is not flipped as a
            // touch's position is: it is passed on in the coordinates ScreenBounds gives.
            input.InjectTouch(kClickTouchId, engine::TouchPhase::Began, *centre);
            input.InjectTouch(kClickTouchId, engine::TouchPhase::Ended, *centre);
            return true;
        }
    }
    return true;
}

}  // namespace app
