#pragma once
// Timed routines: C++20 coroutines that belong to a component and wait between their steps.
//
//   engine::Routine Blink() {
//       while (true) {
//           co_await engine::Wait(0.5f);       // scaled seconds; frozen at time scale 0
//           light->SetActive(!light->ActiveSelf());
//           co_await engine::NextFrame();      // one frame
//       }
//   }
//   StartRoutine(Blink());                     // runs at once up to its first wait
//
// Also: co_await engine::EndOfFrame(), co_await engine::WaitUntil(pred), co_await Other()
// (starts Other on the same component and waits for its end) and co_await id (waits for a
// routine started earlier). A routine ends when its object is deactivated or destroyed.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

namespace detail {
class RoutineScheduler;
}

/// Identifies a started routine (StopRoutine, awaiting it).
struct RoutineId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const RoutineId&) const = default;
};

/// The return type of a timed routine coroutine.
class Routine {
  public:
    struct promise_type {
        Routine get_return_object() noexcept;
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        detail::RoutineScheduler* scheduler = nullptr;
        RoutineId id;
    };
    using CoHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(CoHandle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// True while it holds a coroutine not yet started.
    bool Valid() const { return static_cast<bool>(handle_); }
    /// Hands the coroutine over (to the scheduler).
    CoHandle Release() {
        CoHandle h = handle_;
        handle_ = {};
        return h;
    }

    /// Awaiting a routine starts it on the awaiting routine's component and waits for its end.
    struct ChildAwaiter {
        CoHandle child;
        RoutineId started;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(CoHandle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{Release(), {}}; }

  private:
    CoHandle handle_;
};

/// Waits for seconds of scaled time (at least one frame).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};
/// Waits one frame.
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};
/// Waits for the end of the current frame (after rendering).
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};
/// Waits until a condition holds (checked once per frame, after the update hooks).
struct WaitCondition {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::CoHandle h);
    void await_resume() const noexcept {}
};
/// Waits for a started routine to end.
struct WaitRoutine {
    RoutineId id;
    bool await_ready() const noexcept;
    bool await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

/// Waits for seconds of scaled time.
inline WaitSeconds Wait(float seconds) {
    return WaitSeconds{seconds};
}
/// Waits one frame.
inline WaitNextFrame NextFrame() {
    return {};
}
/// Waits for the end of the frame.
inline WaitEndOfFrame EndOfFrame() {
    return {};
}
/// Waits until the predicate returns true.
inline WaitCondition WaitUntil(std::function<bool()> predicate) {
    return WaitCondition{std::move(predicate)};
}
/// `co_await id` waits for a routine started earlier to end.
inline WaitRoutine operator co_await(RoutineId id) {
    return WaitRoutine{id};
}

}  // namespace engine
