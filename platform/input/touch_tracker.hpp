#pragma once

// Turns touch-down, move and up reports into per-frame touches with phases, ids and deltas.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the mouse standing in for one) as seen this frame.
struct Touch {
    int fingerId = 0;                      // lowest id free when it began; reused after it ends
    glm::vec2 position{0.0f};              // pixels, bottom-left origin
    glm::vec2 deltaPosition{0.0f};         // movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Began;  // what happened to it this frame
    bool isMouse = false;                  // the left mouse button acting as a touch
};

// Where a touch report comes from: an SDL finger, the mouse, or injected input.
struct TouchSource {
    enum class Kind : std::uint8_t { Finger, Mouse, Injected };
    Kind kind = Kind::Finger;  // origin of the reports
    std::int64_t device = 0;   // SDL touch device id (fingers only)
    std::int64_t id = 0;       // SDL finger id, or the caller's id for injected touches
    bool operator==(const TouchSource&) const = default;
};

class TouchTracker {
  public:
    TouchTracker();
    void BeginFrame();  // drops touches that ended last frame; the rest become Stationary
    void Down(const TouchSource& source, glm::vec2 position);    // a finger touches
    void Move(const TouchSource& source, glm::vec2 position);    // it moves (ignored if not down)
    void Up(const TouchSource& source, glm::vec2 position);      // it lifts: Ended
    void Cancel(const TouchSource& source);                      // it is taken away: Canceled
    void CancelAll();                                            // every live touch is Canceled
    bool IsDown(const TouchSource& source) const;                // source has a live touch
    std::span<const Touch> Touches() const { return touches_; }  // this frame's touches

  private:
    struct Slot {
        TouchSource source;
        glm::vec2 frameStart{0.0f};  // position when this frame began
        bool live = true;            // still down (reports from the source still apply)
        bool endPending = false;     // began and ended in one frame: Ended shown next frame
        TouchPhase endPhase = TouchPhase::Ended;
    };
    int Find(const TouchSource& source) const;  // index of the live touch, or -1
    int FreeFingerId() const;
    void Finish(int index, TouchPhase phase);

    std::vector<Touch> touches_;  // parallel to slots_
    std::vector<Slot> slots_;
};

}  // namespace engine
