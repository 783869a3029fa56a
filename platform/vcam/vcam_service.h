#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class World;
class VirtualCameraBase;

/// Keeps the enabled virtual cameras of a world, for the brain and the groups to pick from.
class VcamService {
  public:
    /// The world's service, made on first use.
    static VcamService& Of(World& world);

    void Add(VirtualCameraBase* camera);
    void Remove(VirtualCameraBase* camera);
    /// A stamp for a camera being enabled (later enables win priority ties).
    uint64_t NextStamp() { return ++stamp_; }

    /// The enabled camera picked by `group` (null: by the brain) of highest priority, the
    /// latest enabled on a tie; null when there is none.
    VirtualCameraBase* HighestPriority(const void* group) const;

  private:
    uint64_t stamp_ = 0;
    std::vector<VirtualCameraBase*> cameras_;
};

}  // namespace engine
