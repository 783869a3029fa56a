#pragma once
// Steps every enabled Animator of a world in its animation phase, on the scaled frame time.

#include <cstddef>
#include <vector>

namespace engine {

class Animator;
class World;

class AnimationService {
  public:
    explicit AnimationService(World& world);
    ~AnimationService();
    AnimationService(const AnimationService&) = delete;
    AnimationService& operator=(const AnimationService&) = delete;

    /// The service of `world`, made on first use.
    static AnimationService& Of(World& world);
    /// Starts stepping an animator (from its OnEnable).
    void Add(Animator& animator);
    /// Stops stepping it (from its OnDisable); safe while stepping.
    void Remove(Animator& animator);
    /// Steps every animator by `dt` scaled seconds.
    void Step(float dt);
    /// Number of animators stepped.
    size_t Count() const { return animators_.size() - holes_; }

  private:
    World& world_;
    int callback_ = 0;
    std::vector<Animator*> animators_;
    size_t holes_ = 0;
    bool stepping_ = false;
};

}  // namespace engine
