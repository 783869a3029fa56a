/*
 * Runs coroutines as timed routines owned by components. A started routine gets a slot in
 * entries_, and its promise holds the scheduler and its id, which the awaiters use to record in
 * the slot what the routine waits for. RunFrame and RunEndOfFrame walk the slots and resume those
 * whose wait is over, while a parent waiting for a child is resumed by Finish. Resuming runs code
 * that can start or stop other routines and move entries_, so slots are looked up again
 * afterwards. Index 0 stands for none in ids, the free list and the owner chains.
 */
#include "platform/engine/routine.h"

#include "platform/engine/log.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/type_info.h"

#include <exception>

namespace engine {

Routine Routine::promise_type::get_return_object() noexcept {
    return Routine(CoHandle::from_promise(*this));
}

// An exception ends only this routine: it is logged and not passed on to whoever resumed it.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("exception in a timed routine: {}", e.what());
    } catch (...) {
        Log::Error("exception in a timed routine");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // Emptied so that only one Routine destroys the frame.
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// A false result lets the parent go on without suspending, as when the child ended during its
// first run.
bool Routine::ChildAwaiter::await_suspend(CoHandle parent) {
    return parent.promise().scheduler->StartChild(child, parent.promise().id);
}

void WaitSeconds::await_suspend(Routine::CoHandle h) const {
    h.promise().scheduler->WaitSeconds(h.promise().id, seconds);
}
void WaitNextFrame::await_suspend(Routine::CoHandle h) const {
    h.promise().scheduler->WaitFrame(h.promise().id);
}
void WaitEndOfFrame::await_suspend(Routine::CoHandle h) const {
    h.promise().scheduler->WaitEndOfFrame(h.promise().id);
}
void WaitCondition::await_suspend(Routine::CoHandle h) {
    h.promise().scheduler->WaitCondition(h.promise().id, std::move(predicate));
}
bool WaitRoutine::await_ready() const noexcept {
    return !id;
}
bool WaitRoutine::await_suspend(Routine::CoHandle h) const {
    return h.promise().scheduler->WaitRoutine(h.promise().id, id);
}

namespace detail {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

// Takes a freed slot or grows entries_, which can invalidate references that callers hold. The
// slot keeps the generation Finish left in it, and the routine goes to the head of its owner's
// chain.
uint32_t RoutineScheduler::Allocate(Routine::CoHandle handle, Component& owner) {
    uint32_t index;
    if (freeHead_ != 0) {
        index = freeHead_;
        freeHead_ = entries_[index].nextFree;
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    e.handle = handle;
    e.owner = &owner;
    e.wait = Wait::Running;
    e.running = false;
    e.stopping = false;
    e.ownsChild = false;
    e.target = {};
    e.waiter = {};
    // The awaiters reach the scheduler through the promise, so this must be set before the first
    // resume.
    handle.promise().scheduler = this;
    handle.promise().id = {index, e.generation};
    e.ownerPrev = 0;
    e.ownerNext = owner.firstRoutine_;
    if (owner.firstRoutine_ != 0) entries_[owner.firstRoutine_].ownerPrev = index;
    owner.firstRoutine_ = index;
    ++owner.routineCount_;
    ++live_;
    return index;
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) {
    if (id.index == 0 || id.index >= entries_.size()) return nullptr;
    Entry& e = entries_[id.index];
    // Ending a routine raises its slot's generation: when slot 3 ends at generation 5 it moves to
    // 6, so the old id {3, 5} finds nothing even once the slot is in use again.
    return e.generation == id.generation && e.wait != Wait::Free ? &e : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) const {
    return const_cast<RoutineScheduler*>(this)->Find(id);
}

bool RoutineScheduler::Alive(RoutineId id) const {
    return Find(id) != nullptr;
}

Component* RoutineScheduler::Owner(RoutineId id) const {
    const Entry* e = Find(id);
    return e ? e->owner : nullptr;
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::CoHandle h = routine.Release();
    if (!h) return {};
    const uint32_t index = Allocate(h, owner);
    const RoutineId id{index, entries_[index].generation};
    // Runs the routine up to its first suspension, so the id returned may already be dead.
    Resume(index);
    return id;
}

bool RoutineScheduler::StartChild(Routine::CoHandle child, RoutineId parent) {
    Entry* p = Find(parent);
    if (!p || !child) {
        // The scheduler owns the handle from here on, so a child that cannot start is destroyed.
        if (child) child.destroy();
        return false;
    }
    Component& owner = *p->owner;
    const uint32_t index = Allocate(child, owner);
    const RoutineId childId{index, entries_[index].generation};
    entries_[index].waiter = parent;
    p = Find(parent);  // entries_ may have grown
    p->wait = Wait::Child;
    p->target = childId;
    // Ties the child to the parent: if the parent is stopped, Finish ends the child too. A target
    // set by WaitRoutine is not owned and lives on.
    p->ownsChild = true;
    Resume(index);
    p = Find(parent);
    if (Alive(childId)) return true;
    p->wait = Wait::Running;  // the child ended at once: carry on without suspending
    p->target = {};
    p->ownsChild = false;
    return false;
}

void RoutineScheduler::Resume(uint32_t index) {
    Entry& e = entries_[index];
    Routine::CoHandle h = e.handle;
    e.wait = Wait::Running;
    e.running = true;
    h.resume();
    Entry& after = entries_[index];  // the vector may have grown meanwhile
    // Cleared before Finish, which only marks an entry that is still running.
    after.running = false;
    if (h.done() || after.stopping) Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
    Entry& e = entries_[index];
    if (e.wait == Wait::Free) return;
    if (e.running) {  // stopped from inside itself: ends when it next suspends
        e.stopping = true;
        return;
    }
    // Copied out now, because the slot is cleared below and may be reused as soon as destroying
    // the frame runs destructors.
    const RoutineId waiter = e.waiter;
    const RoutineId ownedChild = e.ownsChild ? e.target : RoutineId{};
    Routine::CoHandle h = e.handle;
    if (e.ownerPrev != 0) {
        entries_[e.ownerPrev].ownerNext = e.ownerNext;
    } else {
        e.owner->firstRoutine_ = e.ownerNext;
    }
    if (e.ownerNext != 0) entries_[e.ownerNext].ownerPrev = e.ownerPrev;
    e.ownerPrev = e.ownerNext = 0;
    --e.owner->routineCount_;
    e.owner = nullptr;
    e.handle = {};
    e.predicate = nullptr;
    e.wait = Wait::Free;
    ++e.generation;
    e.nextFree = freeHead_;
    freeHead_ = index;
    --live_;
    h.destroy();
    if (Entry* child = Find(ownedChild)) {
        child->waiter = {};
        child->stopping = true;
        Finish(ownedChild.index);
    }
    if (Entry* w = Find(waiter)) {
        // A parent still marked running is inside StartChild, which lets it go on by returning
        // false; resuming it here would enter it twice. A stopping parent must not run again.
        if (w->wait == Wait::Child && !w->stopping && !w->running) {
            w->ownsChild = false;
            w->target = {};
            Resume(waiter.index);
        }
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    if (Entry* e = Find(id)) {
        e->stopping = true;
        Finish(id.index);
    }
}

void RoutineScheduler::StopAll(Component& owner) {
    // Mark first, so that no routine of this owner resumes while its siblings end.
    for (uint32_t i = owner.firstRoutine_; i != 0; i = entries_[i].ownerNext) {
        entries_[i].stopping = true;
    }
    // Ending one may end others (the child it waits for): start again from the head. A routine
    // that is running stays in the chain and ends when it next suspends.
    uint32_t i = owner.firstRoutine_;
    while (i != 0) {
        if (entries_[i].running) {
            i = entries_[i].ownerNext;
            continue;
        }
        Finish(i);
        i = owner.firstRoutine_;
    }
}

void RoutineScheduler::Clear() {
    for (uint32_t i = 1; i < entries_.size(); ++i) {
        if (entries_[i].wait != Wait::Free) {
            entries_[i].stopping = true;
            entries_[i].running = false;
            // Keeps a child's end from resuming its parent: with the child in slot 2 and the
            // parent in slot 5, the parent would otherwise run once more before the loop reaches
            // it.
            entries_[i].waiter = {};
            Finish(i);
        }
    }
}

void RoutineScheduler::Suspend(RoutineId id, Wait wait) {
    Entry* e = Find(id);
    if (!e) return;
    e->wait = wait;
    // RunFrame skips a slot whose frame is not older than the current one, so a wait begun in
    // frame 10 ends in frame 11 at the earliest, even for zero seconds.
    e->frame = clock_.frameCount;
}

void RoutineScheduler::WaitSeconds(RoutineId id, float seconds) {
    Suspend(id, Wait::Seconds);
    if (Entry* e = Find(id)) e->until = clock_.time + seconds;
}

void RoutineScheduler::WaitFrame(RoutineId id) {
    Suspend(id, Wait::Frame);
}

void RoutineScheduler::WaitEndOfFrame(RoutineId id) {
    Suspend(id, Wait::EndOfFrame);
    // With endSerial_ at 4, a wait stores 4 and the next RunEndOfFrame, serial 5, resumes it; a
    // wait begun during that walk stores 5 and stays for the following one.
    if (Entry* e = Find(id)) e->endSerial = endSerial_;
    endOfFrameWaits_ = true;
}

void RoutineScheduler::WaitCondition(RoutineId id, std::function<bool()> predicate) {
    Suspend(id, Wait::Condition);
    if (Entry* e = Find(id)) e->predicate = std::move(predicate);
}

bool RoutineScheduler::WaitRoutine(RoutineId id, RoutineId target) {
    // An ended target leaves nothing to wait for, and a routine waiting for itself would never
    // wake; false lets it go on at once.
    if (!Alive(target) || target == id) return false;
    Suspend(id, Wait::Other);
    if (Entry* e = Find(id)) e->target = target;
    return true;
}

void RoutineScheduler::RunFrame() {
    const uint64_t frame = clock_.frameCount;
    const double now = clock_.time + kTimeEpsilon;
    // Slots added during the walk are left for the next frame.
    const size_t n = entries_.size();
    for (uint32_t i = 1; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.frame >= frame || e.running) continue;
        switch (e.wait) {
            case Wait::Seconds:
                if (now >= e.until) Resume(i);
                break;
            case Wait::Frame:
                Resume(i);
                break;
            case Wait::Other:
                // This wait is polled, so a target in a higher slot that ends later in this walk
                // is noticed only in the next frame.
                if (!Alive(e.target)) Resume(i);
                break;
            case Wait::Condition: {
                // The predicate may start routines (and move entries): call a local copy. It
                // may also stop this routine, and a routine started after that may take the
                // slot and wait on a condition of its own: only the same generation resumes.
                const uint32_t generation = e.generation;
                std::function<bool()> predicate = std::move(e.predicate);
                // An empty predicate counts as met, since calling an empty std::function throws.
                const bool ready = !predicate || predicate();
                Entry& again = entries_[i];
                if (again.generation != generation || again.wait != Wait::Condition) break;
                if (ready) {
                    Resume(i);
                } else {
                    again.predicate = std::move(predicate);
                }
                break;
            }
            // Child waits are ended by Finish and end-of-frame waits by RunEndOfFrame.
            default:
                break;
        }
    }
}

void RoutineScheduler::RunEndOfFrame() {
    const uint64_t serial = ++endSerial_;
    // Most frames nobody waits for their end: no walk over every routine then. Those that
    // start waiting during this walk set the flag again for the next frame.
    if (!endOfFrameWaits_) return;
    endOfFrameWaits_ = false;
    const size_t n = entries_.size();
    for (uint32_t i = 1; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.wait == Wait::EndOfFrame && e.endSerial < serial && !e.running) Resume(i);
    }
}

}  // namespace detail
}  // namespace engine
