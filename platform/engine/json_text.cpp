#include "platform/engine/json_text.h"

#include "platform/engine/load_error.h"

#include <vector>

namespace engine {
namespace {

using nlohmann::json;

// Follows the parser's events to know the JSON path of the value being read, so that an error
// the parser meets there can name it.
class PathTracker {
  public:
    bool OnEvent(int depth, json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::key:
                if (!frames_.empty()) frames_.back().key = parsed.get<std::string>();
                break;
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                StartValue();
                if (static_cast<std::size_t>(depth) >= kMaxJsonDepth) throw TooDeep{};
                frames_.push_back({event == json::parse_event_t::array_start, 0, {}});
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!frames_.empty()) frames_.pop_back();
                break;
            case json::parse_event_t::value:
                StartValue();
                break;
        }
        return true;
    }

    // The path of the value the parser is at: array frames name the element being read.
    std::string Path() const {
        std::string path;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            path += '/';
            if (!f.array) {
                path += f.key;
            } else {
                const bool open = i + 1 < frames_.size();  // a nested value is being read
                path += std::to_string(open && f.started > 0 ? f.started - 1 : f.started);
            }
        }
        return path.empty() ? "/" : path;
    }

    struct TooDeep {};

  private:
    struct Frame {
        bool array;
        std::size_t started;  // elements begun so far (arrays)
        std::string key;      // the key being read (objects)
    };
    void StartValue() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().started;
    }
    std::vector<Frame> frames_;
};

}  // namespace

json ParseJsonText(std::string_view text, const std::string& file) {
    PathTracker tracker;
    const auto fail = [&](const std::string& what) -> LoadError {
        return LoadError(file + ": at " + tracker.Path() + ": " + what);
    };
    try {
        return json::parse(text.begin(), text.end(),
                           [&](int depth, json::parse_event_t event, json& parsed) {
                               return tracker.OnEvent(depth, event, parsed);
                           });
    } catch (const PathTracker::TooDeep&) {
        throw fail("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    } catch (const json::exception& e) {
        throw fail(std::string("malformed JSON: ") + e.what());
    }
}

}  // namespace engine
