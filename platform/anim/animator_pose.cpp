// One frame of an Animator: layer steps, the blended pose, root motion, events and IK.

#include "platform/anim/animator_runtime.h"
#include "platform/anim/clip_sampling.h"
#include "platform/anim/two_bone_ik.h"
#include "platform/engine/hook_lists.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

#include <algorithm>
#include <cmath>

namespace engine {

using anim_detail::BlendWeights;
using anim_detail::ReportOnce;
using anim_detail::Runtime;

namespace {

// Turns the layers' playback times into bone transforms, root movement, event calls and limb
// corrections, once per Tick. Tick steps the layers first, then BuildPose sums weighted clip
// samples into rt.accum layer by layer and lays each sum over rt.outPosition, rt.outRotation and
// rt.outScale, which WritePose copies to the bones. Root motion is gathered in the same pass as
// rt.rootDelta and rt.rootYaw, and moves the object before game code runs. Event handlers come
// next and the IK pass last, so both see the finished pose. The working state lives in Runtime and
// its scratch buffers are reused, so the order of these steps matters.
constexpr int kMaxRootLoops = 8;  // whole loops of root motion counted in one frame

// Brings an angle into -pi..pi, so a difference across the seam stays small: from 179 to -179
// degrees is a turn of 2 degrees, not -358.
float WrapAngle(float a) {
    return std::remainder(a, glm::two_pi<float>());
}

// Turns a vector about +Y and leaves its height alone; a yaw of 90 degrees takes (0, 0, 1) to (1,
// 0, 0).
glm::vec3 Yawed(float yaw, const glm::vec3& v) {
    const float c = std::cos(yaw), s = std::sin(yaw);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// Maps normalised time to seconds in the clip. With a length of 2 s, 2.25 gives 0.5 s when looping
// and 2 s when not, as a clip that does not loop holds its last pose.
float ClipTime(const ClipAsset& clip, float normalized, bool loop) {
    const float f = loop ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0f, 1.0f);
    return f * clip.clip.length;
}

struct RootSample {
    glm::vec3 position;
    float yaw;
};

// A missing position or rotation track counts as no movement or no turn, so a root with only one
// of them still works.
RootSample SampleRoot(const BoneTrack& track, float time) {
    return {track.position.empty() ? glm::vec3(0.0f)
                                   : SampleVec3(track.position, track.positionInterpolation, time),
            track.rotation.empty()
                ? 0.0f
                : YawOf(SampleQuat(track.rotation, track.rotationInterpolation, time))};
}

// Ground motion of the root between two normalised times of one pass, in the frame the object
// faced at `a`.
void RootSegment(const ClipAsset& clip, const BoneTrack& track, float a, float b, float startYaw,
                 glm::vec3& move, float& yaw) {
    const RootSample ra = SampleRoot(track, a * clip.clip.length);
    const RootSample rb = SampleRoot(track, b * clip.clip.length);
    // Keys are in the clip's space, so the turn made since the clip's start is taken out of the
    // step. If the root has turned 90 degrees by `a` and then moves 1 along +X, the result is 1
    // along +Z, straight ahead.
    glm::vec3 d = Yawed(-WrapAngle(ra.yaw - startYaw), rb.position - ra.position);
    d.y = 0;
    // Earlier segments of this frame may already have turned the object, so the step is turned by
    // the yaw so far. The yaw must grow only afterwards, or this segment's own turn would bend its
    // step.
    move += Yawed(yaw, d);
    yaw += WrapAngle(rb.yaw - ra.yaw);
}

// Adds the root motion between two normalised times to `move` and `yaw`, cutting the span at loop
// ends. Sampling straight across an end would read the jump from last key to first as a large step
// backwards.
void RootMotion(const ClipAsset& clip, const BoneTrack& track, float from, float to, bool loop,
                glm::vec3& move, float& yaw) {
    const float startYaw = SampleRoot(track, 0).yaw;
    if (!loop) {
        // Once both times are past 1 they clamp to the same point, so a finished clip adds no
        // motion.
        RootSegment(clip, track, std::clamp(from, 0.0f, 1.0f), std::clamp(to, 0.0f, 1.0f), startYaw,
                    move, yaw);
        return;
    }
    const float k0 = std::floor(from), k1 = std::floor(to);
    if (k0 == k1) {
        RootSegment(clip, track, from - k0, to - k0, startYaw, move, yaw);
        return;
    }
    // From 0.9 to 2.2 this takes 0.9..1, then one whole loop, then 0..0.2, which is 1.3 loops of
    // motion. The cap on whole loops bounds the work after a very long frame.
    RootSegment(clip, track, from - k0, 1, startYaw, move, yaw);
    const int whole = std::min(int(k1 - k0) - 1, kMaxRootLoops);
    for (int i = 0; i < whole; ++i) RootSegment(clip, track, 0, 1, startYaw, move, yaw);
    RootSegment(clip, track, 0, to - k1, startYaw, move, yaw);
}

// Adds one clip's sample to the per-bone sums. Each channel keeps its own weight total, so a clip
// without a track for a channel leaves that channel alone instead of pulling it towards zero.
void AddClip(Runtime& rt, int clipIndex, float normalized, float prev, bool loop, float weight,
             bool root) {
    if (clipIndex < 0 || weight <= 0) return;
    const ClipAsset& clip = *rt.controller->Clips()[size_t(clipIndex)];
    const Runtime::ClipBinding& binding = rt.clips[size_t(clipIndex)];
    const float time = ClipTime(clip, normalized, loop);
    const auto& tracks = clip.clip.tracks;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const int bone = binding.trackBone[i];
        // A negative index marks a track with no bone to drive, so it is skipped.
        if (bone < 0) continue;
        const BoneTrack& track = tracks[i];
        Runtime::Accum& a = rt.accum[size_t(bone)];
        // The root's ground motion belongs to the object (applied or not), never to the pose,
        // so a character runs in place when root motion is off.
        const bool isRoot = int(i) == binding.rootTrack;
        if (!track.position.empty()) {
            glm::vec3 p = SampleVec3(track.position, track.positionInterpolation, time);
            // Only X and Z are pinned to the first key; the height still comes from the clip, so
            // the body keeps its rise and fall.
            if (isRoot) p.x = track.position[0].value.x, p.z = track.position[0].value.z;
            if (clip.relativePositions) p += rt.bones[size_t(bone)].restPosition;
            a.position += weight * p;
            a.wp += weight;
        }
        if (!track.rotation.empty()) {
            glm::quat q = SampleQuat(track.rotation, track.rotationInterpolation, time);
            if (isRoot) {
                // Only the yaw gained since the first key is removed, so the clip's starting
                // heading, pitch and roll stay in the pose.
                const float turn = YawOf(q) - YawOf(track.rotation[0].value);
                q = glm::angleAxis(-turn, glm::vec3(0, 1, 0)) * q;
            }
            glm::vec4 v(q.x, q.y, q.z, q.w);
            // q and -q are the same rotation but would cancel in a sum, so each sample is flipped
            // to the side of the sum so far.
            if (glm::dot(v, a.rotation) < 0) v = -v;
            a.rotation += weight * v;
            a.wr += weight;
        }
        if (!track.scale.empty()) {
            a.scale += weight * SampleVec3(track.scale, track.scaleInterpolation, time);
            a.ws += weight;
        }
    }
    if (root && binding.rootTrack >= 0) {
        glm::vec3 move(0.0f);
        float yaw = 0;
        RootMotion(clip, tracks[size_t(binding.rootTrack)], prev, normalized, loop, move, yaw);
        // Motion is weighted like the pose: a quarter of the way through a fade, steps of 0.1 and
        // 0.3 give 0.075 + 0.075 = 0.15.
        rt.rootDelta += weight * move;
        rt.rootYaw += weight * yaw;
    }
}

void AddState(Runtime& rt, const LayerDef& layer, const Runtime::Playback& p, float weight,
              bool root) {
    if (p.state < 0 || weight <= 0) return;
    const StateDef& state = layer.states[size_t(p.state)];
    const bool loop = anim_detail::StateLoops(rt, state);
    // The child weights are scratch data shared by all states, so they must be worked out again
    // right before the loop that reads them.
    BlendWeights(rt, state);
    for (size_t i = 0; i < state.children.size(); ++i) {
        AddClip(rt, state.children[i].clip, p.time, p.prev, loop, weight * rt.childWeights[i],
                root);
    }
}

// Normalises a weighted sum of quaternions. A sum near zero has no usable direction and becomes
// the identity instead of dividing by almost nothing.
glm::quat ToQuat(const glm::vec4& v) {
    const float len = glm::length(v);
    return len > 1e-6f ? glm::quat(v.w / len, v.x / len, v.y / len, v.z / len)
                       : glm::quat(1, 0, 0, 0);
}

// Blends along the shorter arc by flipping `b` when the two lie on opposite sides, then normalises
// because a straight mix shortens the quaternion.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t,
                                    a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

// Lays the accumulated layer over the output pose through the layer's weight and mask.
void BlendLayer(Runtime& rt, const LayerDef& def, const Runtime::Layer& layer, float weight) {
    for (size_t b = 0; b < rt.bones.size(); ++b) {
        const Runtime::Bone& bone = rt.bones[b];
        if (!(layer.mask & (1u << bone.part))) continue;
        const Runtime::Accum& a = rt.accum[b];
        if (def.blending == LayerBlending::Additive) {
            // Additive layers add the averaged sample's difference from the rest pose. With a rest
            // value of 1.0, a sample of 1.2 and a weight of 0.5, the output grows by 0.1.
            if (a.wp > 0)
                rt.outPosition[b] +=
                    weight * std::min(a.wp, 1.0f) * (a.position / a.wp - bone.restPosition);
            if (a.wr > 0) {
                // The difference is taken in the bone's rest frame and multiplied on the right, so
                // it turns the bone about its own axes on top of the layers below.
                const glm::quat delta = glm::inverse(bone.restRotation) * ToQuat(a.rotation);
                rt.outRotation[b] =
                    glm::normalize(rt.outRotation[b] * Nlerp(glm::quat(1, 0, 0, 0), delta,
                                                             weight * std::min(a.wr, 1.0f)));
            }
            if (a.ws > 0)
                rt.outScale[b] *= glm::mix(glm::vec3(1.0f), a.scale / a.ws / bone.restScale,
                                           weight * std::min(a.ws, 1.0f));
            continue;
        }
        // Dividing by the total gives the clips' average, and the total, up to 1, also scales the
        // layer's influence. If only the target of a fade at 0.25 has this track, its full value
        // is mixed in at 0.25 over the output so far.
        if (a.wp > 0)
            rt.outPosition[b] =
                glm::mix(rt.outPosition[b], a.position / a.wp, weight * std::min(a.wp, 1.0f));
        if (a.wr > 0)
            rt.outRotation[b] =
                Nlerp(rt.outRotation[b], ToQuat(a.rotation), weight * std::min(a.wr, 1.0f));
        if (a.ws > 0)
            rt.outScale[b] =
                glm::mix(rt.outScale[b], a.scale / a.ws, weight * std::min(a.ws, 1.0f));
    }
}

void BuildPose(Runtime& rt) {
    // Starting from rest each frame gives bones without tracks a defined pose and stops additive
    // layers from piling up on last frame's result.
    for (size_t b = 0; b < rt.bones.size(); ++b) {
        rt.outPosition[b] = rt.bones[b].restPosition;
        rt.outRotation[b] = rt.bones[b].restRotation;
        rt.outScale[b] = rt.bones[b].restScale;
    }
    rt.rootDelta = glm::vec3(0.0f);
    rt.rootYaw = 0;
    const auto& defs = rt.controller->Layers();
    for (size_t l = 0; l < defs.size(); ++l) {
        const Runtime::Layer& layer = rt.layers[l];
        const float weight = l == 0 ? 1.0f : layer.weight;
        if (weight <= 0 || layer.current.state < 0) continue;
        // The sums belong to one layer, so they are cleared before the next one gathers its clips.
        std::fill(rt.accum.begin(), rt.accum.end(), Runtime::Accum{});
        const float fade =
            layer.fading ? std::clamp(layer.fadeElapsed / layer.fadeDuration, 0.0f, 1.0f) : 0.0f;
        // Only the first layer drives the object; root tracks on higher layers add no motion.
        const bool root = l == 0;
        AddState(rt, defs[l], layer.current, 1 - fade, root);
        if (layer.fading) AddState(rt, defs[l], layer.next, fade, root);
        BlendLayer(rt, defs[l], layer, weight);
    }
}

void WritePose(Runtime& rt) {
    for (size_t b = 0; b < rt.bones.size(); ++b) {
        const Runtime::Bone& bone = rt.bones[b];
        Transform& t = *bone.transform;
        // Channels whose flag is off are not written, so values set there by other code survive.
        if (bone.position && bone.rotation) {
            t.SetLocalPositionAndRotation(rt.outPosition[b], rt.outRotation[b]);
        } else if (bone.position) {
            t.SetLocalPosition(rt.outPosition[b]);
        } else if (bone.rotation) {
            t.SetLocalRotation(rt.outRotation[b]);
        }
        if (bone.scale) t.SetLocalScale(rt.outScale[b]);
    }
}

struct Limb {
    HumanBone upper, lower, end;
    bool leg;
};
// Rows must keep the order of AvatarIKGoal and AvatarIKHint, because SolveGoals uses one index for
// the limb, its goal and its hint.
constexpr Limb kLimbs[4] = {
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot, true},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot, true},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand, false},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand, false},
};

void SolveGoals(Runtime& rt, const Transform& self) {
    for (size_t g = 0; g < 4; ++g) {
        Runtime::Goal& goal = rt.goals[g];
        const Limb& limb = kLimbs[g];
        Transform* upper = rt.human[size_t(limb.upper)];
        Transform* lower = rt.human[size_t(limb.lower)];
        Transform* end = rt.human[size_t(limb.end)];
        if (upper && lower && end && goal.positionWeight > 0) {
            const glm::vec3 mid = lower->Position();
            const float length = glm::length(mid - upper->Position());
            // Knees bend forward, elbows back, unless a hint says otherwise.
            const glm::vec3 side = self.Forward() * (limb.leg ? 1.0f : -1.0f);
            // The pole only sets the bend direction. For an upper segment of 0.4 it sits 0.1 in
            // front of the knee or behind the elbow, and a hint then pulls it over by its weight.
            glm::vec3 pole = mid + side * (0.25f * length);
            const Runtime::Hint& hint = rt.hints[g];
            if (hint.weight > 0) pole = glm::mix(pole, hint.position, hint.weight);
            const glm::vec3 target = glm::mix(end->Position(), goal.position, goal.positionWeight);
            ApplyTwoBone(*upper, *lower, *end, target, pole);
        }
        // The end is turned after the limb is solved, since turning the upper joints carries the
        // end along and would spoil a rotation set earlier.
        if (end && goal.rotationWeight > 0)
            end->SetRotation(Nlerp(end->Rotation(), goal.rotation, goal.rotationWeight));
        // Clearing the weights, even when bones are missing, makes a goal last one frame unless it
        // is set again.
        goal.positionWeight = goal.rotationWeight = 0;
        rt.hints[g].weight = 0;
    }
}

}  // namespace

void Animator::Tick(float dt) {
    Runtime& rt = *rt_;
    if (!rt.controller) return;
    // A rig may be added below the object after the first bind, so an animator that found none
    // binds again once children exist.
    if (!rt.bound || (rt.rigless && !Transform().Children().empty())) Rebind();
    // A negative speed gives a step of 0, so playback holds still and does not run backwards.
    const float step = std::max(0.0f, dt * speed);
    rt.pending.clear();
    for (size_t l = 0; l < rt.layers.size(); ++l) anim_detail::StepLayer(rt, l, step);
    BuildPose(rt);
    WritePose(rt);

    engine::Transform& self = Transform();
    const glm::vec3 scale = self.LocalScale();
    // The motion is in the object's own space, so it is scaled and turned into the world with the
    // rotation from before this frame's turn. At a local scale of 2, a step of 0.1 becomes 0.2.
    rt.deltaPosition = self.TransformDirection(rt.rootDelta * scale);
    rt.deltaRotation = glm::angleAxis(rt.rootYaw, glm::vec3(0, 1, 0));
    if (applyRootMotion && (rt.rootDelta != glm::vec3(0.0f) || rt.rootYaw != 0)) {
        self.SetPositionAndRotation(self.Position() + rt.deltaPosition,
                                    rt.deltaRotation * self.Rotation());
    }

    // Events call game code, which may change this animator: keep the controller (and the
    // events it owns) alive, and stop if it was swapped.
    if (!rt.pending.empty()) {
        const std::shared_ptr<AnimatorController> keep = rt.controller;
        const uint32_t generation = rt.generation;
        SceneObject& object = Object();
        // The generation is tested before each access, because a controller swap inside a handler
        // makes the remaining events stale.
        for (size_t i = 0; i < rt.pending.size() && rt.generation == generation; ++i) {
            const AnimationEvent& e = *rt.pending[i];
            int receivers = 0;
            // The count is read again on each pass, as a handler may add or remove components.
            for (size_t c = 0; c < object.ComponentCount(); ++c) {
                Component* component = object.ComponentAt(c);
                // There is no test for being enabled here, unlike in the IK loop below, so
                // disabled components are still looked up for the event.
                if (component->IsDestroyPending()) continue;
                const MethodInfo* m = component->Type().FindMethod(e.hash);
                if (!m) continue;
                // Counted before the call, so a method that rejects the argument is reported as a
                // mismatch and not also as missing.
                ++receivers;
                bool fits = true;
                // A handler that throws is logged as a hook is; the other receivers still run.
                detail::GuardHook(*component, e.method, [&] {
                    fits = m->Call(component->ReflectedSelf(), component, e.Arg());
                });
                // The altered hash gives this message its own key, so reporting a mismatch does
                // not silence the missing-method error for the same event.
                if (!fits && ReportOnce(rt.reported, e.hash ^ 0xA4A4A4A4u)) {
                    Log::Error("animation event \"{}\": {}.{} takes {}, the event carries {}",
                               e.method, component->Type().Name(), e.method, ArgKindName(m->param),
                               ArgKindName(e.argKind));
                }
                if (rt.generation != generation) break;
            }
            if (receivers == 0 && ReportOnce(rt.reported, e.hash)) {
                Log::Error(
                    "animation event \"{}\" at {} s: no component of \"{}\" offers the "
                    "method {}",
                    e.method, e.time, Object().Name(), e.method);
            }
        }
        // After a swap the pose on the bones belongs to the old controller, so the IK pass is left
        // out for this frame.
        if (rt.generation != generation || !rt.controller) return;
    }

    bool anyIK = false;
    const auto& layers = rt.controller->Layers();
    for (size_t l = 0; l < layers.size(); ++l) {
        if (!layers[l].ikPass) continue;
        anyIK = true;
        SceneObject& object = Object();
        for (size_t c = 0; c < object.ComponentCount(); ++c) {
            Component* component = object.ComponentAt(c);
            if (component->IsActiveAndEnabled())
                detail::GuardHook(*component, "OnAnimatorIK",
                                  [&] { component->OnAnimatorIK(int(l)); });
        }
    }
    // Goals that already carry weight are solved even when no layer has an IK pass.
    if (anyIK || std::any_of(rt.goals.begin(), rt.goals.end(), [](const Runtime::Goal& g) {
            return g.positionWeight > 0 || g.rotationWeight > 0;
        }))
        SolveGoals(rt, Transform());
}

}  // namespace engine
