#pragma once
// Internal: the world's timed routines. Entries live in a slot vector; each frame the waiting
// ones whose condition holds are resumed in order.

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"

#include <functional>
#include <vector>

namespace engine::detail {

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    /// Starts a routine on `owner` and runs it to its first wait.
    RoutineId Start(Component& owner, Routine routine);
    /// Starts `child` for `parent`, which waits for it; false when it ended at once.
    bool StartChild(Routine::CoHandle child, RoutineId parent);
    /// Stops one routine (its owned child too).
    void Stop(RoutineId id);
    /// Stops every routine of a component.
    void StopAll(Component& owner);
    /// True while the routine has not ended.
    bool Alive(RoutineId id) const;
    /// The owner of a live routine, or null.
    Component* Owner(RoutineId id) const;
    /// Resumes routines waiting for seconds, frames, conditions and other routines.
    void RunFrame();
    /// Resumes routines waiting for the end of the frame.
    void RunEndOfFrame();
    /// Stops every routine.
    void Clear();
    /// Number of live routines.
    size_t Count() const { return live_; }

    // Called by the awaiters of the running routine.
    void WaitSeconds(RoutineId id, float seconds);
    void WaitFrame(RoutineId id);
    void WaitEndOfFrame(RoutineId id);
    void WaitCondition(RoutineId id, std::function<bool()> predicate);
    /// Waits for another routine; false when it already ended.
    bool WaitRoutine(RoutineId id, RoutineId target);

  private:
    enum class Wait : uint8_t {
        Free,
        Running,
        Seconds,
        Frame,
        Condition,
        EndOfFrame,
        Child,
        Other
    };
    struct Entry {
        Routine::CoHandle handle;
        Component* owner = nullptr;
        uint32_t generation = 1;
        Wait wait = Wait::Free;
        bool running = false;
        bool stopping = false;
        bool ownsChild = false;
        uint64_t frame = 0;
        double until = 0;
        uint64_t endSerial = 0;
        RoutineId target;  // the routine it waits for
        RoutineId waiter;  // the parent that waits for it
        std::function<bool()> predicate;
        uint32_t nextFree = 0;
        uint32_t ownerPrev = 0;  // the chain of the owner's routines, so that ending them
        uint32_t ownerNext = 0;  // does not scan every routine
    };

    uint32_t Allocate(Routine::CoHandle handle, Component& owner);
    Entry* Find(RoutineId id);
    const Entry* Find(RoutineId id) const;
    void Resume(uint32_t index);
    void Finish(uint32_t index);
    void Suspend(RoutineId id, Wait wait);

    const Clock& clock_;
    std::vector<Entry> entries_{1};  // index 0 unused
    uint32_t freeHead_ = 0;
    size_t live_ = 0;
    uint64_t endSerial_ = 0;
    bool endOfFrameWaits_ = false;  // some routine may wait for the end of the frame
};

}  // namespace engine::detail
