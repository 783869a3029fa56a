#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class World;
class VirtualCameraBase;
class CameraBrain;

/// Keeps the enabled virtual cameras and brains of a world and updates them once a frame,
/// after every LateUpdate hook (so cameras see where the game moved their targets) and
/// before visibility and drawing: cameras first, then groups, then brains.
class VcamService {
  public:
    /// The world's service, made on first use.
    static VcamService& Of(World& world);
    explicit VcamService(World& world);
    ~VcamService();
    VcamService(const VcamService&) = delete;
    VcamService& operator=(const VcamService&) = delete;

    void Add(VirtualCameraBase* camera);
    void Remove(VirtualCameraBase* camera);
    void Add(CameraBrain* brain);
    void Remove(CameraBrain* brain);
    /// A stamp for a camera being enabled (later enables win priority ties).
    uint64_t NextStamp() { return ++stamp_; }

    /// The enabled camera picked by `group` (null: by the brain) of highest priority, the
    /// latest enabled on a tie; null when there is none.
    VirtualCameraBase* HighestPriority(const void* group) const;

    /// Updates cameras, groups and brains now (normally once a frame).
    void Update();

  private:
    World& world_;
    int callback_ = -1;
    uint64_t stamp_ = 0;
    std::vector<VirtualCameraBase*> cameras_;
    std::vector<CameraBrain*> brains_;
};

}  // namespace engine
