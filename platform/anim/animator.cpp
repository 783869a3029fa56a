/*
 * Gives game code its control over an animator: parameters, state changes, layer weights, bone
 * lookup and IK goals. SetController copies the controller's defaults into Runtime, whose arrays
 * run parallel to the controller's, and Rebind then ties clip tracks to the transforms below this
 * object. Calls that name a parameter or state look it up by hash, and a failed lookup is logged
 * through ReportOnce and otherwise has no effect. State changes all go through StartTransition,
 * with the fade length in seconds.
 */
#include "platform/anim/animator.h"

#include "platform/anim/animation_service.h"
#include "platform/anim/animator_runtime.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Depth first, each parent before its children, with `t` itself left out. The names are string
// views, so the list is meant for use within one call.
void CollectNamed(Transform& t, std::vector<std::pair<std::string_view, Transform*>>& out) {
    for (Transform* child : t.Children()) {
        out.emplace_back(child->Object().Name(), child);
        CollectNamed(*child, out);
    }
}

Transform* FindNamed(const std::vector<std::pair<std::string_view, Transform*>>& named,
                     std::string_view name) {
    // The first match wins, so among objects of the same name the depth-first order decides.
    for (const auto& [n, t] : named)
        if (n == name) return t;
    return nullptr;
}

// The body part of a bone: its own, or that of the nearest humanoid bone above it.
BodyPart PartOf(Transform* bone, const Transform& top) {
    // The walk stops short of `top`, so the name of the animator's own object does not count.
    for (Transform* t = bone; t && t != &top; t = t->Parent()) {
        if (std::optional<HumanBone> h = HumanBoneFromName(t->Object().Name()))
            return BodyPartOf(*h);
    }
    return BodyPart::Body;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    if (!state) return false;
    // Either of the state's two hashes matches, so a caller may pass the name in either form.
    const uint64_t h = HashName(name);
    return h == state->nameHash || h == state->fullHash;
}

std::string_view AnimatorStateInfo::Name() const {
    return state ? std::string_view(state->name) : std::string_view();
}

Animator::Animator() : rt_(std::make_unique<Runtime>()) {}
// Defined here, where Runtime is a complete type, as std::unique_ptr requires in order to delete
// it.
Animator::~Animator() = default;

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Name("Animator")
        .Field("controller", &Animator::controller)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("speed", &Animator::speed)
        .Range(0, 100);
    t.Method("SetTrigger", &Animator::SetTrigger).Method("ResetTrigger", &Animator::ResetTrigger);
}

void Animator::Awake() {
    // An unset reference returns early, so a controller already given through SetController stays
    // in place.
    if (controller.Empty()) return;
    std::shared_ptr<AnimatorController> c = controller.Get();
    if (!c) {
        Log::Error(
            "Animator on \"{}\": the animator controller \"{}\" cannot be loaded (see above)",
            Object().Name(), controller.Name());
    }
    // After a failed load this passes null, which leaves the animator with no parameters or
    // layers.
    SetController(std::move(c));
}

void Animator::OnEnable() {
    AnimationService::Of(GetWorld()).Add(*this);
}

void Animator::OnDisable() {
    // Looks the service up without creating it: if there is none, this animator is in no list.
    if (AnimationService* s = GetWorld().GetService<AnimationService>()) s->Remove(*this);
}

// Starts over: parameters return to their defaults and each layer to its default state. Weights
// and masks are copied from the definitions, so later changes to them affect this animator only.
// Null stops after the clearing.
void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    Runtime& rt = *rt_;
    rt.controller = std::move(c);
    ++rt.generation;
    rt.pending.clear();
    rt.params.clear();
    rt.layers.clear();
    // The old bindings index the previous controller's clips and tracks, so they must not pass as
    // current.
    rt.bound = false;
    if (!rt.controller) return;
    for (const ParamDef& p : rt.controller->Params()) rt.params.push_back(p.defaultValue);
    for (const LayerDef& def : rt.controller->Layers()) {
        Runtime::Layer layer;
        layer.weight = def.weight;
        layer.mask = def.mask;
        layer.current.state = def.defaultState;
        rt.layers.push_back(layer);
    }
    // One scratch buffer serves all states, so it takes the size of the largest: states with 0, 3
    // and 5 children give 5 entries. It has at least one.
    size_t widest = 1;
    for (const LayerDef& def : rt.controller->Layers())
        for (const StateDef& s : def.states) widest = std::max(widest, s.children.size());
    rt.childWeights.assign(widest, 0.0f);
    // A disabled animator stays unbound for now; GetBoneTransform binds it on demand.
    if (Enabled()) Rebind();
}

const AnimatorController* Animator::Controller() const {
    return rt_->controller.get();
}

// Looks up the humanoid bones by name, then rebuilds the bone list and the track table of each
// clip. It can run repeatedly, as when the rig's objects appear late.
void Animator::Rebind() {
    Runtime& rt = *rt_;
    rt.bound = true;
    std::vector<std::pair<std::string_view, engine::Transform*>> named;
    CollectNamed(Transform(), named);
    // A model on the same object may build its bones after this animator wakes: the next tick
    // binds again once children appear, and tracks are not reported missing meanwhile.
    rt.rigless = named.empty();
    for (int i = 0; i < kHumanBoneCount; ++i)
        rt.human[size_t(i)] = FindNamed(named, HumanBoneName(static_cast<HumanBone>(i)));

    std::vector<Runtime::Bone> old;
    old.swap(rt.bones);
    rt.clips.clear();
    // The humanoid table is already filled here, so bone lookup works without a controller; there
    // are just no tracks to bind.
    if (!rt.controller) return;
    // Returns the index of a transform in rt.bones, adding it on first use, so tracks of different
    // clips that drive the same transform share one bone.
    auto boneIndex = [&](engine::Transform* t) -> int16_t {
        for (size_t i = 0; i < rt.bones.size(); ++i)
            if (rt.bones[i].transform == t) return int16_t(i);
        Runtime::Bone bone;
        bone.transform = t;
        bone.restPosition = t->LocalPosition();
        bone.restRotation = t->LocalRotation();
        bone.restScale = t->LocalScale();
        // A rest pose from an earlier binding replaces the one just read, because by now the
        // transform may hold an animated pose.
        for (const Runtime::Bone& o : old) {
            if (o.transform == t) {
                bone.restPosition = o.restPosition;
                bone.restRotation = o.restRotation;
                bone.restScale = o.restScale;
            }
        }
        bone.part = uint8_t(PartOf(t, Transform()));
        rt.bones.push_back(bone);
        return int16_t(rt.bones.size() - 1);
    };
    for (const auto& clip : rt.controller->Clips()) {
        // A null clip still gets an empty binding, which keeps rt.clips parallel to the
        // controller's clips.
        Runtime::ClipBinding binding;
        if (clip) {
            std::string missing;
            for (size_t i = 0; i < clip->clip.tracks.size(); ++i) {
                const BoneTrack& track = clip->clip.tracks[i];
                engine::Transform* t = FindNamed(named, track.bone);
                if (!t) {
                    missing += (missing.empty() ? "\"" : ", \"") + track.bone + "\"";
                    // The -1 holds the track's place, so trackBone stays parallel to the tracks.
                    // In a first clip with tracks Hips, Tail and Head on a rig without Tail, the
                    // result is 0, -1, 1.
                    binding.trackBone.push_back(-1);
                    continue;
                }
                const int16_t b = boneIndex(t);
                Runtime::Bone& bone = rt.bones[size_t(b)];
                // The flags add up over all clips: a bone that one clip moves and another rotates
                // ends with both set.
                bone.position |= !track.position.empty();
                bone.rotation |= !track.rotation.empty();
                bone.scale |= !track.scale.empty();
                binding.trackBone.push_back(b);
                // This is an index into the clip's tracks, not into rt.bones. A root bone that the
                // rig lacks never gets here.
                if (track.bone == clip->rootBone) binding.rootTrack = int(i);
            }
            // The flag sits on the clip, so animators that share it log the gap once between them,
            // even if their rigs differ.
            if (!missing.empty() && !rt.rigless && !clip->bonesReported) {
                clip->bonesReported = true;
                Log::Error(
                    "{}: the clip animates {}, which the rig of \"{}\" lacks; those tracks "
                    "are skipped",
                    clip->file, missing, Object().Name());
            }
        }
        rt.clips.push_back(std::move(binding));
    }
    // The pose buffers have one entry per bone and must be resized with the list. They start
    // neutral: no offset, scale 1 and the identity rotation.
    rt.accum.assign(rt.bones.size(), Runtime::Accum{});
    rt.outPosition.assign(rt.bones.size(), glm::vec3(0.0f));
    rt.outScale.assign(rt.bones.size(), glm::vec3(1.0f));
    rt.outRotation.assign(rt.bones.size(), glm::quat(1, 0, 0, 0));
    rt.pending.reserve(16);
}

// --- parameters ---

using anim_detail::ReportOnce;

// Returns the parameter's index, valid for both the controller's Params() and rt.params, or -1 if
// there is no controller, no such name or a type that does not fit. Without a controller nothing
// is logged.
static int FindParamChecked(const Animator& a, Animator::Runtime& rt, std::string_view name,
                            ParamType want) {
    if (!rt.controller) return -1;
    const uint64_t h = HashName(name);
    const int i = rt.controller->FindParam(h);
    if (i < 0) {
        if (ReportOnce(rt.reported, h))
            Log::Error("Animator on \"{}\": the controller {} has no parameter \"{}\"",
                       a.Object().Name(), rt.controller->File(), name);
        return -1;
    }
    const ParamType have = rt.controller->Params()[size_t(i)].type;
    // Bool and Trigger are both stored as 0 or 1, so each accepts the other's calls: GetBool can
    // tell whether a trigger is set. Float and Int do not mix.
    const bool flags = (have == ParamType::Bool || have == ParamType::Trigger) &&
                       (want == ParamType::Bool || want == ParamType::Trigger);
    if (have != want && !flags) {
        // The wanted type is part of the key, so reading one parameter as two wrong types logs
        // both. Adding 1 keeps the key apart from the plain hash used above, even for an enum
        // value of 0.
        if (ReportOnce(rt.reported, h ^ (uint64_t(want) + 1)))
            Log::Error("Animator on \"{}\": the parameter \"{}\" of {} is a {}, not a {}",
                       a.Object().Name(), name, rt.controller->File(), ParamTypeName(have),
                       ParamTypeName(want));
        return -1;
    }
    return i;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = FindParamChecked(*this, *rt_, name, ParamType::Float);
    // NaN and infinity are dropped and the previous value stays.
    if (i >= 0 && std::isfinite(value)) rt_->params[size_t(i)] = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    const int i = FindParamChecked(*this, *rt_, name, ParamType::Int);
    // Integers are held as floats, which represent whole numbers exactly up to 16777216.
    if (i >= 0) rt_->params[size_t(i)] = float(value);
}
void Animator::SetBool(std::string_view name, bool value) {
    const int i = FindParamChecked(*this, *rt_, name, ParamType::Bool);
    if (i >= 0) rt_->params[size_t(i)] = value ? 1.0f : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    const int i = FindParamChecked(*this, *rt_, name, ParamType::Trigger);
    // Setting a trigger that is already set changes nothing; triggers are not counted.
    if (i >= 0) rt_->params[size_t(i)] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    const int i = FindParamChecked(*this, *rt_, name, ParamType::Trigger);
    if (i >= 0) rt_->params[size_t(i)] = 0;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = FindParamChecked(*this, *rt_, name, ParamType::Float);
    return i >= 0 ? rt_->params[size_t(i)] : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = FindParamChecked(*this, *rt_, name, ParamType::Int);
    return i >= 0 ? int(rt_->params[size_t(i)]) : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = FindParamChecked(*this, *rt_, name, ParamType::Bool);
    return i >= 0 && rt_->params[size_t(i)] != 0;
}
bool Animator::HasParameter(std::string_view name) const {
    // Logs nothing and ignores the type, which suits a check for optional parameters.
    return rt_->controller && rt_->controller->FindParam(HashName(name)) >= 0;
}

// --- states ---

namespace {

// The layer and state a call names; -1s (and one logged line) when there is none.
std::pair<int, int> FindLayerState(const Animator& a, Animator::Runtime& rt, std::string_view state,
                                   int layer) {
    if (!rt.controller) return {-1, -1};
    const auto& layers = rt.controller->Layers();
    const uint64_t h = HashName(state);
    // A given layer is the only one searched. A negative layer searches them in order, and the
    // first that has the state wins.
    if (layer >= 0 && size_t(layer) < layers.size()) {
        const int s = layers[size_t(layer)].FindState(h);
        if (s >= 0) return {layer, s};
    } else if (layer < 0) {
        for (size_t l = 0; l < layers.size(); ++l) {
            const int s = layers[l].FindState(h);
            if (s >= 0) return {int(l), s};
        }
    }
    // The layer is part of the key, so a state missing on layers 0 and 1 is logged for each.
    if (ReportOnce(rt.reported, h ^ 0x5157u ^ uint64_t(layer + 2)))
        Log::Error("Animator on \"{}\": the controller {} has no state \"{}\"{}", a.Object().Name(),
                   rt.controller->File(), state,
                   layer >= 0 ? fmt::format(" on layer {}", layer) : std::string());
    return {-1, -1};
}

AnimatorStateInfo Info(Animator::Runtime& rt, size_t layer, const Animator::Runtime::Playback& p) {
    AnimatorStateInfo info;
    // A layer with no state yields a default info.
    if (p.state < 0) return info;
    const StateDef& s = rt.controller->Layers()[layer].states[size_t(p.state)];
    // Points into the controller, so the info must not be used after that controller is gone.
    info.state = &s;
    info.normalizedTime = p.time;
    info.length = anim_detail::StateLength(rt, s);
    info.loop = anim_detail::StateLoops(rt, s);
    return info;
}

}  // namespace

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const auto [l, s] = FindLayerState(*this, *rt_, state, layer);
    if (l < 0) return;
    Runtime::Layer& runtime = rt_->layers[size_t(l)];
    float start = normalizedTime;
    // A time that is not finite means "no particular time": the state already playing keeps its
    // position, say 0.4, and another state starts at 0.
    if (!std::isfinite(start)) {
        // During a fade `current` is the state being left, so naming it again restarts it from 0.
        const bool playing = !runtime.fading && runtime.current.state == s;
        start = playing ? runtime.current.time : 0.0f;
    }
    // Play is a transition with a fade of 0 seconds.
    anim_detail::StartTransition(*rt_, size_t(l), s, 0, start);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedOffset) {
    const auto [l, s] = FindLayerState(*this, *rt_, state, layer);
    if (l < 0) return;
    const Runtime::Layer& runtime = rt_->layers[size_t(l)];
    // The fade is given as a fraction of the current state's length: 0.25 of a 2 s state is 0.5 s.
    // Without a current state the length counts as 1, so the fraction is taken as seconds.
    float length = 1;
    if (runtime.current.state >= 0)
        length = anim_detail::StateLength(
            *rt_, rt_->controller->Layers()[size_t(l)].states[size_t(runtime.current.state)]);
    anim_detail::StartTransition(*rt_, size_t(l), s, std::max(0.0f, normalizedDuration) * length,
                                 normalizedOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer,
                                    float normalizedOffset) {
    const auto [l, s] = FindLayerState(*this, *rt_, state, layer);
    if (l < 0) return;
    // Negative durations become 0, and so does NaN, because std::max returns its first argument
    // when the comparison is false.
    anim_detail::StartTransition(*rt_, size_t(l), s, std::max(0.0f, seconds), normalizedOffset);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || size_t(layer) >= rt_->layers.size()) return {};
    // In a transition this is still the state being left; GetNextAnimatorStateInfo gives the one
    // coming in.
    return Info(*rt_, size_t(layer), rt_->layers[size_t(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    return Info(*rt_, size_t(layer), rt_->layers[size_t(layer)].next);
}

// The view points at the name inside the controller, so copy it if it must outlast that
// controller.
std::string_view Animator::CurrentStateName(int layer) const {
    if (layer < 0 || size_t(layer) >= rt_->layers.size()) return {};
    const int s = rt_->layers[size_t(layer)].current.state;
    return s >= 0
               ? std::string_view(rt_->controller->Layers()[size_t(layer)].states[size_t(s)].name)
               : std::string_view();
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && size_t(layer) < rt_->layers.size() && rt_->layers[size_t(layer)].fading;
}

float Animator::TransitionWeight(int layer) const {
    if (!IsInTransition(layer)) return 0;
    const Runtime::Layer& l = rt_->layers[size_t(layer)];
    // With 0.1 s elapsed of a 0.4 s fade this gives 0.25; the clamp holds it at 1 past the end.
    return std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f);
}

// --- layers ---

int Animator::LayerCount() const {
    return int(rt_->layers.size());
}

int Animator::GetLayerIndex(std::string_view name) const {
    if (!rt_->controller) return -1;
    const auto& layers = rt_->controller->Layers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return int(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    // The base layer counts as full weight whatever its definition says, and SetLayerWeight
    // refuses to change it.
    if (layer == 0 && !rt_->layers.empty()) return 1;
    return layer > 0 && size_t(layer) < rt_->layers.size() ? rt_->layers[size_t(layer)].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // The finite check is needed because std::clamp would let NaN through.
    if (layer <= 0 || size_t(layer) >= rt_->layers.size() || !std::isfinite(weight)) return;
    rt_->layers[size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

bool Animator::GetMaskPart(int layer, BodyPart part) const {
    return layer >= 0 && size_t(layer) < rt_->layers.size() &&
           (rt_->layers[size_t(layer)].mask & MaskBit(part));
}

void Animator::SetMaskPart(int layer, BodyPart part, bool on) {
    // Unlike the weight, the mask of layer 0 can be changed. Count is the end marker of the enum
    // and has no bit of its own.
    if (layer < 0 || size_t(layer) >= rt_->layers.size() || part >= BodyPart::Count) return;
    uint8_t& mask = rt_->layers[size_t(layer)].mask;
    // The bit operators work on int, hence the casts back to 8 bits. Clearing bit 4 in a mask of 5
    // leaves 1.
    mask = on ? uint8_t(mask | MaskBit(part)) : uint8_t(mask & ~MaskBit(part));
}

// --- bones, root motion and IK goals ---

Transform* Animator::GetBoneTransform(HumanBone bone) const {
    // Binds on first use, and again if the last binding found no children but there are some now.
    // The const_cast allows this because binding only refreshes looked-up data.
    if (!rt_->bound || (rt_->rigless && !Transform().Children().empty()))
        const_cast<Animator*>(this)->Rebind();
    const int i = static_cast<int>(bone);
    // Null also means that no object below this one has the bone's name.
    return i >= 0 && i < kHumanBoneCount ? rt_->human[size_t(i)] : nullptr;
}

glm::vec3 Animator::DeltaPosition() const {
    return rt_->deltaPosition;
}
glm::quat Animator::DeltaRotation() const {
    return rt_->deltaRotation;
}

namespace {
size_t GoalIndex(AvatarIKGoal g) {
    // Values past the last goal fall back to slot 3, so the index stays within the goals.
    return std::min<size_t>(size_t(g), 3);
}
// Hints are in the order of the goals they steer: left knee, right knee, left and right elbow.
size_t HintIndex(AvatarIKHint h) {
    return std::min<size_t>(size_t(h), 3);
}
float Weight(float w) {
    // A weight that is not finite counts as 0, which keeps NaN out of the stored goals and hints.
    return std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void Animator::SetIKPosition(AvatarIKGoal goal, const glm::vec3& position) {
    rt_->goals[GoalIndex(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const glm::quat& rotation) {
    // Stored at unit length, so callers may pass a quaternion that has drifted from it.
    rt_->goals[GoalIndex(goal)].rotation = glm::normalize(rotation);
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    rt_->goals[GoalIndex(goal)].positionWeight = Weight(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    rt_->goals[GoalIndex(goal)].rotationWeight = Weight(weight);
}
glm::vec3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return rt_->goals[GoalIndex(goal)].position;
}
glm::quat Animator::GetIKRotation(AvatarIKGoal goal) const {
    return rt_->goals[GoalIndex(goal)].rotation;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return rt_->goals[GoalIndex(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return rt_->goals[GoalIndex(goal)].rotationWeight;
}
void Animator::SetIKHintPosition(AvatarIKHint hint, const glm::vec3& position) {
    rt_->hints[HintIndex(hint)].position = position;
}
// A hint has a position only, so it takes one weight where a goal has two.
void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
    rt_->hints[HintIndex(hint)].weight = Weight(weight);
}

}  // namespace engine
