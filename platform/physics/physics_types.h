#pragma once
// Plain values of the physics service: layer masks, hits, contacts, force modes and flags.

#include "platform/engine/math.h"

#include <cstdint>
#include <limits>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

/// Layer masks of queries: bit N set means objects on layer N count.
namespace LayerMask {
/// Every layer.
inline constexpr uint32_t kEverything = 0xFFFFFFFFu;
/// Only layer `layer` (0..31; anything else logs once and gives an empty mask).
uint32_t Only(int layer);
/// Every layer except `layer` (0..31; anything else logs once and gives every layer).
uint32_t AllExcept(int layer);
}  // namespace LayerMask

/// An unbounded query distance.
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

/// Whether trigger colliders count for a query.
enum class QueryTriggers : uint8_t { Ignore, Collide };

/// What a ray or sphere cast hit.
struct RaycastHit {
    glm::vec3 point{0.0f};   ///< World point of the hit.
    glm::vec3 normal{0.0f};  ///< Surface normal there.
    float distance = 0;      ///< Distance travelled from the origin.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< The body of the collider, or null for a static one.
    SceneObject* object = nullptr;   ///< The collider's object.
};

/// One point of a contact between two colliders.
struct ContactPoint {
    glm::vec3 point{0.0f};   ///< World point, midway between the two surfaces.
    glm::vec3 normal{0.0f};  ///< From the other collider towards this one.
    float separation = 0;    ///< Negative while the two overlap.
};

/// A collision as the hooks see it: the other side, its points and the relative velocity.
struct Collision {
    static constexpr int kMaxContacts = 4;
    Collider* collider = nullptr;      ///< The other collider.
    Rigidbody* rigidbody = nullptr;    ///< The other collider's body, or null.
    SceneObject* object = nullptr;     ///< The other collider's object.
    glm::vec3 relativeVelocity{0.0f};  ///< Velocity of the other side relative to this one.
    ContactPoint contacts[kMaxContacts];
    int contactCount = 0;  ///< 0 on exits
};

/// How AddForce and friends apply their vector.
enum class ForceMode : uint8_t {
    Force,           ///< continuous, uses mass (N)
    Acceleration,    ///< continuous, ignores mass (m/s²)
    Impulse,         ///< at once, uses mass (N·s)
    VelocityChange,  ///< at once, ignores mass (m/s)
};

/// Constraint bits of a body: 122 freezes position X and Z and every rotation.
namespace RigidbodyConstraints {
inline constexpr int kNone = 0;
inline constexpr int kFreezePositionX = 2;
inline constexpr int kFreezePositionY = 4;
inline constexpr int kFreezePositionZ = 8;
inline constexpr int kFreezeRotationX = 16;
inline constexpr int kFreezeRotationY = 32;
inline constexpr int kFreezeRotationZ = 64;
inline constexpr int kFreezePosition = 14;
inline constexpr int kFreezeRotation = 112;
inline constexpr int kFreezeAll = 126;
}  // namespace RigidbodyConstraints

/// Which sides of a character controller touched something during its last move.
namespace CollisionFlags {
inline constexpr int kNone = 0;
inline constexpr int kSides = 1;
inline constexpr int kAbove = 2;
inline constexpr int kBelow = 4;
}  // namespace CollisionFlags

}  // namespace engine
