#pragma once
// The running state of an Animator (internal to platform/anim): layer playback, bound bones,
// pose buffers, pending events and IK goals. Everything a frame needs is sized when the
// controller binds, so a frame allocates nothing.

#include "platform/anim/animator.h"
#include "platform/anim/controller.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

struct Animator::Runtime {
    struct Playback {
        int state = -1;
        float time = 0;  // normalised, loops included
        float prev = 0;  // the time before this frame's step
    };
    struct Layer {
        Playback current, next;
        bool fading = false;
        float fadeElapsed = 0, fadeDuration = 0;
        float weight = 1;
        uint8_t mask = kFullBodyMask;
    };
    struct Bone {
        engine::Transform* transform = nullptr;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1, 0, 0, 0};
        glm::vec3 restScale{1.0f};
        uint8_t part = 0;                                        // BodyPart
        bool position = false, rotation = false, scale = false;  // some clip animates it
    };
    struct Accum {
        glm::vec3 position;
        glm::vec4 rotation;
        glm::vec3 scale;
        float wp, wr, ws;
    };
    struct ClipBinding {
        std::vector<int16_t> trackBone;  // bone index per track, -1 when the rig lacks it
        int rootTrack = -1;
    };
    struct Goal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        float positionWeight = 0, rotationWeight = 0;
    };
    struct Hint {
        glm::vec3 position{0.0f};
        float weight = 0;
    };

    std::shared_ptr<AnimatorController> controller;
    std::vector<float> params;
    std::vector<Layer> layers;
    std::vector<Bone> bones;
    std::vector<ClipBinding> clips;  // by controller clip index
    std::vector<Accum> accum;        // by bone: the layer being built
    std::vector<glm::vec3> outPosition, outScale;
    std::vector<glm::quat> outRotation;
    std::vector<float> childWeights;  // scratch: a blend's child weights
    std::array<engine::Transform*, kHumanBoneCount> human{};
    std::vector<const AnimationEvent*> pending;
    std::vector<uint64_t> reported;  // names already logged as unknown or of the wrong kind
    std::array<Goal, 4> goals;
    std::array<Hint, 4> hints;
    glm::vec3 rootDelta{0.0f};  // object space, this frame
    float rootYaw = 0;
    glm::vec3 deltaPosition{0.0f};
    glm::quat deltaRotation{1, 0, 0, 0};
    bool bound = false;
    bool rigless = false;     // bound while nothing was below the object yet
    uint32_t generation = 0;  // changes with the controller, to stop a stale event loop
};

}  // namespace engine

namespace engine::anim_detail {

using Runtime = Animator::Runtime;

/// Seconds of one loop of a state at speed 1 (a blend: its children's, weighted).
float StateLength(Runtime& rt, const StateDef& state);
/// True when a state loops.
bool StateLoops(const Runtime& rt, const StateDef& state);
/// Fills rt.childWeights with a state's child weights (they sum to 1).
void BlendWeights(Runtime& rt, const StateDef& state);
/// Steps a layer: state times, cross-fade, transitions, passed events.
void StepLayer(Runtime& rt, size_t layer, float dt);
/// True the first time `key` is met (for logging a mistake once per animator).
bool ReportOnce(std::vector<uint64_t>& reported, uint64_t key);
/// Starts a cross-fade (or a switch when `seconds` is 0) to `state` on `layer`.
void StartTransition(Runtime& rt, size_t layer, int state, float seconds, float offset);

}  // namespace engine::anim_detail
