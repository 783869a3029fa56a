#include "platform/ads/local_ad_network.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <vector>

namespace engine {
namespace {

struct Slot {
    enum class State { Idle, Loading, Loaded, Showing };
    std::string unitId;
    bool rewarded = false;
    AdEvents events;
    State state = State::Idle;
    bool disposed = false;
    bool finishing = false;  // a drawn house ad was closed; its closed event is due
};

enum class Step { LoadFilled, LoadFailed, Opening, Reward, Closed };

struct Task {
    double due;
    std::uint64_t order;
    std::shared_ptr<Slot> slot;
    Step step;
};

// Earliest due first; ties keep the order in which they were scheduled.
bool Later(const Task& a, const Task& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

}  // namespace

struct LocalAdNetwork::Core {
    Core(LocalAdNetworkSettings s, AdViewer v, std::shared_ptr<const AdClock> c)
        : settings(std::move(s)),
          viewer(v),
          clock(std::move(c)),
          random(static_cast<std::uint32_t>(settings.seed)) {}

    const LocalAdNetworkSettings settings;
    const AdViewer viewer;
    const std::shared_ptr<const AdClock> clock;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable settled;
    std::vector<Task> tasks;  // a heap, earliest first
    std::uint64_t nextOrder = 0;
    bool raising = false;
    bool stopping = false;
    std::mt19937 random;

    // Lock held for the helpers below.
    void Schedule(double due, const std::shared_ptr<Slot>& slot, Step step) {
        tasks.push_back(Task{due, nextOrder++, slot, step});
        std::push_heap(tasks.begin(), tasks.end(), Later);
    }
    bool HasDue() const { return !tasks.empty() && tasks.front().due <= clock->Now(); }
    double FillRate(const std::string& unitId) const {
        for (const AdFillRate& entry : settings.fillRates)
            if (entry.unitId == unitId) return entry.rate;
        return settings.defaultFillRate;
    }

    void Load(const std::shared_ptr<Slot>& slot);
    void Show(const std::shared_ptr<Slot>& slot);
    void Finish(const std::shared_ptr<Slot>& slot, bool watchedToEnd);
    std::weak_ptr<Core> self;  // for the house ad's close, which may outlive the network
    void Run();
};

namespace {

class LocalAd final : public Ad {
  public:
    LocalAd(std::shared_ptr<LocalAdNetwork::Core> core, std::shared_ptr<Slot> slot)
        : core_(std::move(core)), slot_(std::move(slot)) {}
    ~LocalAd() override {
        std::lock_guard lock(core_->mutex);
        slot_->disposed = true;
    }
    const std::string& UnitId() const override { return slot_->unitId; }
    void Load() override { core_->Load(slot_); }
    bool IsLoaded() const override {
        std::lock_guard lock(core_->mutex);
        return slot_->state == Slot::State::Loaded;
    }
    void Show() override { core_->Show(slot_); }

  private:
    std::shared_ptr<LocalAdNetwork::Core> core_;
    std::shared_ptr<Slot> slot_;
};

}  // namespace

void LocalAdNetwork::Core::Load(const std::shared_ptr<Slot>& slot) {
    {
        std::lock_guard lock(mutex);
        if (stopping || slot->state != Slot::State::Idle) return;  // busy or already loaded
        slot->state = Slot::State::Loading;
        // Drawn here, in call order, so a seeded run fills the same loads every time.
        const double rate = viewer == AdViewer::NoFill ? 0.0 : FillRate(slot->unitId);
        const bool filled = std::uniform_real_distribution<double>(0.0, 1.0)(random) < rate;
        Schedule(clock->Now() + settings.loadSeconds, slot,
                 filled ? Step::LoadFilled : Step::LoadFailed);
    }
    wake.notify_all();
}

void LocalAdNetwork::Core::Show(const std::shared_ptr<Slot>& slot) {
    // The house ad is drawn by the game's UI when it provides a presenter: the player's close
    // ends it. Without one the viewer presses close as soon as the countdown ends.
    std::function<void(HouseAdShow)> presenter =
        viewer == AdViewer::House ? HouseAdPresenter() : nullptr;
    HouseAdShow show;
    {
        std::lock_guard lock(mutex);
        if (stopping || slot->state != Slot::State::Loaded) return;
        slot->state = Slot::State::Showing;
        const double now = clock->Now();
        Schedule(now, slot, Step::Opening);
        if (presenter) {
            show.unitId = slot->unitId;
            show.rewarded = slot->rewarded;
            show.countdownSeconds = settings.countdownSeconds;
            std::weak_ptr<Core> weak = self;
            show.finish = [weak, slot](bool watchedToEnd) {
                auto core = weak.lock();
                if (core) core->Finish(slot, watchedToEnd);
            };
        } else if (viewer == AdViewer::Close) {
            Schedule(now + settings.closeEarlySeconds, slot, Step::Closed);
        } else {
            // Without a drawn close button the viewer presses it as soon as the countdown ends.
            const double end = now + settings.countdownSeconds;
            if (slot->rewarded) Schedule(end, slot, Step::Reward);
            Schedule(end, slot, Step::Closed);
        }
    }
    wake.notify_all();
    if (presenter) presenter(std::move(show));  // outside the lock: it may call finish at once
}

void LocalAdNetwork::Core::Finish(const std::shared_ptr<Slot>& slot, bool watchedToEnd) {
    {
        std::lock_guard lock(mutex);
        if (stopping || slot->state != Slot::State::Showing || slot->finishing) return;
        slot->finishing = true;  // the close button ends a show once
        const double now = clock->Now();
        if (slot->rewarded && watchedToEnd) Schedule(now, slot, Step::Reward);
        Schedule(now, slot, Step::Closed);
    }
    wake.notify_all();
}

void LocalAdNetwork::Core::Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (!HasDue()) {
            settled.notify_all();
            if (tasks.empty()) {
                wake.wait(lock);
            } else {
                // WaitForDue wakes us for a hand-driven clock; a wall clock is re-read each 10 ms.
                const double wait = std::clamp(tasks.front().due - clock->Now(), 0.0, 0.01);
                wake.wait_for(lock, std::chrono::duration<double>(wait));
            }
            continue;
        }
        std::pop_heap(tasks.begin(), tasks.end(), Later);
        Task task = std::move(tasks.back());
        tasks.pop_back();
        Slot& slot = *task.slot;
        if (slot.disposed) continue;

        std::function<void()> raise;
        switch (task.step) {
            case Step::LoadFilled:
                slot.state = Slot::State::Loaded;
                raise = slot.events.loaded;
                break;
            case Step::LoadFailed:
                slot.state = Slot::State::Idle;
                if (slot.events.failedToLoad)
                    raise = [failed = slot.events.failedToLoad] { failed("No fill."); };
                break;
            case Step::Opening:
                raise = slot.events.opening;
                break;
            case Step::Reward:
                raise = slot.events.earnedReward;
                break;
            case Step::Closed:
                slot.state = Slot::State::Idle;
                slot.finishing = false;
                raise = slot.events.closed;
                break;
        }
        if (!raise) continue;
        raising = true;
        lock.unlock();
        raise();  // outside the lock: a handler may call back into the network
        lock.lock();
        raising = false;
    }
    settled.notify_all();
}

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings settings, AdViewer viewer,
                               std::shared_ptr<const AdClock> clock)
    : core_(std::make_shared<Core>(std::move(settings), viewer, std::move(clock))),
      worker_([core = core_] { core->Run(); }) {
    core_->self = core_;  // read only by Show, on the caller's thread
}

LocalAdNetwork::~LocalAdNetwork() {
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
        core_->tasks.clear();
    }
    core_->wake.notify_all();
    core_->settled.notify_all();
    worker_.join();
}

std::unique_ptr<Ad> LocalAdNetwork::CreateRewarded(std::string_view unitId, AdEvents events) {
    auto slot = std::make_shared<Slot>();
    slot->unitId = std::string(unitId);
    slot->rewarded = true;
    slot->events = std::move(events);
    return std::make_unique<LocalAd>(core_, std::move(slot));
}

std::unique_ptr<Ad> LocalAdNetwork::CreateInterstitial(std::string_view unitId, AdEvents events) {
    auto slot = std::make_shared<Slot>();
    slot->unitId = std::string(unitId);
    slot->events = std::move(events);
    return std::make_unique<LocalAd>(core_, std::move(slot));
}

void LocalAdNetwork::WaitForDue() {
    std::unique_lock lock(core_->mutex);
    if (!core_->raising && !core_->HasDue()) return;  // the usual frame: nothing to wake for
    core_->wake.notify_all();
    core_->settled.wait(
        lock, [this] { return core_->stopping || (!core_->raising && !core_->HasDue()); });
}

}  // namespace engine
