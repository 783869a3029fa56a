/*
 * Moves an animator's layers forward in time and decides when they change state. StepLayer drives
 * it: it advances the playing states, queues the events they passed, finishes a cross-fade that
 * has run out, and then tests transitions, starting at most one per call. The prev and time of a
 * playback mark the span that event and exit-time tests look at. For a blend, state length and
 * event choice both rest on BlendWeights, which overwrites the shared rt.childWeights, so its
 * result must be used before another state is asked about.
 */
#include "platform/anim/animator_runtime.h"

#include <algorithm>
#include <cmath>

namespace engine::anim_detail {
namespace {

constexpr int kMaxPassesPerFrame = 64;  // event passes of one clip in one frame

bool ConditionHolds(const Runtime& rt, const ConditionDef& c) {
    const float v = rt.params[size_t(c.param)];
    switch (c.mode) {
        case ConditionMode::If:
            return v != 0;
        case ConditionMode::IfNot:
            return v == 0;
        case ConditionMode::Greater:
            return v > c.threshold;
        case ConditionMode::Less:
            return v < c.threshold;
        case ConditionMode::Equals:
            return v == c.threshold;
        default:
            return v != c.threshold;
    }
}

// True when the exit time was reached in this frame's step (each loop for exit times inside
// a looping state, and from then on otherwise).
bool ExitTimeReached(const Runtime& rt, const StateDef& state, const Runtime::Playback& p,
                     float exitTime) {
    // Flooring the time less the exit time counts how often the exit point was passed. With an
    // exit time of 0.75, a step from 1.7 to 1.8 goes from floor(0.95) = 0 to floor(1.05) = 1 and
    // fires, while the next step to 1.9 stays at 1 and does not.
    if (exitTime < 1 && StateLoops(rt, state)) {
        return std::floor(p.prev - exitTime) < std::floor(p.time - exitTime);
    }
    return p.time >= exitTime;
}

bool TransitionFires(const Runtime& rt, const StateDef& from, const Runtime::Playback& p,
                     const TransitionDef& t) {
    if (t.hasExitTime && !ExitTimeReached(rt, from, p, t.exitTime)) return false;
    for (const ConditionDef& c : t.conditions)
        if (!ConditionHolds(rt, c)) return false;
    return true;
}

// Called only once a transition fires, so a trigger whose transition still fails another condition
// stays set.
void ConsumeTriggers(Runtime& rt, const TransitionDef& t) {
    for (const ConditionDef& c : t.conditions) {
        if (rt.controller->Params()[size_t(c.param)].type == ParamType::Trigger)
            rt.params[size_t(c.param)] = 0;
    }
}

// The clip whose events a state raises: the clip, or a blend's heaviest child (so that a
// walk-run blend steps once per footfall, not once per child).
const ClipAsset* EventClip(Runtime& rt, const StateDef& state) {
    BlendWeights(rt, state);
    int best = -1;
    float bestWeight = -1;
    for (size_t i = 0; i < state.children.size(); ++i) {
        if (rt.childWeights[i] > bestWeight) bestWeight = rt.childWeights[i], best = int(i);
    }
    if (best < 0 || state.children[size_t(best)].clip < 0) return nullptr;
    return rt.controller->Clips()[size_t(state.children[size_t(best)].clip)].get();
}

// Queues the events whose normalised time lies in [from, to): once per pass, so a loop wrap or
// a long frame raises each passed event once for every time the clip went by it.
void CollectEvents(Runtime& rt, const StateDef& state, float from, float to) {
    if (!(to > from)) return;
    const ClipAsset* clip = EventClip(rt, state);
    if (!clip || clip->events.empty()) return;
    const float length = clip->clip.length;
    if (!StateLoops(rt, state)) {
        // A step that ends exactly at 1 has already queued the end event; without this return the
        // next step, starting at 1, would queue it again.
        if (from >= 1) return;
        const bool reachesEnd = to >= 1;
        for (const AnimationEvent& e : clip->events) {
            const float at = e.time / length;
            // The queue holds pointers into the clip's event list, so that list must stay
            // unchanged until the queue is drained.
            if (at >= from && (at < to || (reachesEnd && at <= 1))) rt.pending.push_back(&e);
        }
        return;
    }
    const float firstPass = std::floor(from);
    // A step from 0.9 to 2.2 gives firstPass 0 and passes 2, so bases 0, 1 and 2 are tried. An
    // event at 0.5 then lands on 0.5, 1.5 and 2.5, and only 1.5 lies in the span.
    const int passes = std::min(int(std::floor(to) - firstPass), kMaxPassesPerFrame);
    for (int k = 0; k <= passes; ++k) {
        const float base = firstPass + float(k);
        for (const AnimationEvent& e : clip->events) {
            // An event at the very end belongs to the wrap, just before the next start.
            const float at = base + std::min(e.time / length, 0.99999f);
            if (at >= from && at < to) rt.pending.push_back(&e);
        }
    }
}

void Advance(Runtime& rt, const StateDef& state, Runtime::Playback& p, float dt) {
    p.prev = p.time;
    float rate = state.speed;
    if (state.speedParam >= 0) rate *= rt.params[size_t(state.speedParam)];
    const float length = StateLength(rt, state);
    if (length > 0) p.time += dt * rate / length;
}

}  // namespace

bool ReportOnce(std::vector<uint64_t>& reported, uint64_t key) {
    if (std::find(reported.begin(), reported.end(), key) != reported.end()) return false;
    reported.push_back(key);
    return true;
}

// A state has one normalised time, so a blend needs one length for all its children: with equal
// weights, children of 1.0 s and 0.6 s give 0.8 s. A child without a clip counts as 1 s, and the
// floor on timeScale prevents a division by zero.
float StateLength(Runtime& rt, const StateDef& state) {
    const auto& clips = rt.controller->Clips();
    if (state.children.size() == 1) {
        const int c = state.children[0].clip;
        return c >= 0 ? clips[size_t(c)]->clip.length / std::max(1e-4f, state.children[0].timeScale)
                      : 1.0f;
    }
    BlendWeights(rt, state);
    float length = 0;
    for (size_t i = 0; i < state.children.size(); ++i) {
        const BlendChild& child = state.children[i];
        const float l = child.clip >= 0 ? clips[size_t(child.clip)]->clip.length : 1.0f;
        length += rt.childWeights[i] * l / std::max(1e-4f, child.timeScale);
    }
    return length > 0 ? length : 1.0f;
}

bool StateLoops(const Runtime& rt, const StateDef& state) {
    if (state.loop >= 0) return state.loop == 1;
    for (const BlendChild& child : state.children) {
        if (child.clip >= 0) return rt.controller->Clips()[size_t(child.clip)]->clip.loop;
    }
    return false;
}

void BlendWeights(Runtime& rt, const StateDef& state) {
    const size_t n = state.children.size();
    // The buffer is not grown here, so it must already hold at least as many entries as the state
    // has children.
    float* w = rt.childWeights.data();
    std::fill(w, w + n, 0.0f);
    if (n == 0) return;
    if (state.kind == MotionKind::Clip || n == 1) {
        w[0] = 1;
        return;
    }
    if (state.kind == MotionKind::Blend1D) {
        const float v = state.paramX >= 0 ? rt.params[size_t(state.paramX)] : 0.0f;
        if (v <= state.children[0].threshold) {
            w[0] = 1;
            return;
        }
        // Expects thresholds in rising order. With thresholds 0 and 2 and a value of 0.5, f is
        // 0.25 and the weights are 0.75 and 0.25.
        for (size_t i = 0; i + 1 < n; ++i) {
            const float a = state.children[i].threshold, b = state.children[i + 1].threshold;
            if (v <= b) {
                const float f = b > a ? (v - a) / (b - a) : 1.0f;
                w[i] = 1 - f, w[i + 1] = f;
                return;
            }
        }
        w[n - 1] = 1;
        return;
    }
    // 2D: inverse distance to the fourth power; a child right on the point takes it all.
    const float x = state.paramX >= 0 ? rt.params[size_t(state.paramX)] : 0.0f;
    const float y = state.paramY >= 0 ? rt.params[size_t(state.paramY)] : 0.0f;
    float sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const float dx = state.children[i].x - x, dy = state.children[i].y - y;
        const float d2 = dx * dx + dy * dy;
        // Stops a division by almost zero; the refill clears the weights already written for
        // earlier children.
        if (d2 < 1e-8f) {
            std::fill(w, w + n, 0.0f);
            w[i] = 1;
            return;
        }
        w[i] = 1.0f / (d2 * d2);
        sum += w[i];
    }
    for (size_t i = 0; i < n; ++i) w[i] /= sum;
}

void StartTransition(Runtime& rt, size_t layerIndex, int state, float seconds, float offset) {
    Runtime::Layer& layer = rt.layers[layerIndex];
    // Setting prev to the offset as well keeps the skipped part of the state from counting as
    // passed, so it raises no events.
    Runtime::Playback target{state, offset, offset};
    if (seconds <= 0 || layer.current.state < 0) {
        layer.current = target;
        layer.fading = false;
        return;
    }
    // In a fade of 0.3 s, an interruption at 0.1 s keeps the current state as the source, and one
    // at 0.2 s takes the next state instead. This has to happen before layer.next is overwritten.
    if (layer.fading) {
        // Interrupted: the side that weighs more becomes the source of the new fade.
        if (layer.fadeElapsed * 2 >= layer.fadeDuration) layer.current = layer.next;
    }
    layer.next = target;
    layer.fading = true;
    layer.fadeElapsed = 0;
    layer.fadeDuration = seconds;
}

void StepLayer(Runtime& rt, size_t layerIndex, float dt) {
    const LayerDef& def = rt.controller->Layers()[layerIndex];
    Runtime::Layer& layer = rt.layers[layerIndex];
    if (layer.current.state < 0) return;
    const StateDef& current = def.states[size_t(layer.current.state)];
    if (dt > 0) {
        Advance(rt, current, layer.current, dt);
        CollectEvents(rt, current, layer.current.prev, layer.current.time);
        if (layer.fading) {
            const StateDef& next = def.states[size_t(layer.next.state)];
            Advance(rt, next, layer.next, dt);
            CollectEvents(rt, next, layer.next.prev, layer.next.time);
            layer.fadeElapsed += dt;
            if (layer.fadeElapsed >= layer.fadeDuration) {
                layer.current = layer.next;
                layer.fading = false;
            }
        }
    } else {
        // With no time passed, an empty span keeps the last step from firing a looping exit time
        // again.
        layer.current.prev = layer.current.time;
        layer.next.prev = layer.next.time;
    }

    // Transitions from any state may cut into a cross-fade; a state's own wait for it.
    for (const TransitionDef& t : def.anyState) {
        // During a fade the incoming state counts as the one playing, so a transition whose
        // conditions still hold does not restart the fade to it on every step.
        const int busy = layer.fading ? layer.next.state : layer.current.state;
        if (t.to == busy && !t.canTransitionToSelf) continue;
        const StateDef& from = def.states[size_t(layer.current.state)];
        if (!TransitionFires(rt, from, layer.current, t)) continue;
        ConsumeTriggers(rt, t);
        StartTransition(rt, layerIndex, t.to, t.duration, t.offset);
        return;
    }
    if (layer.fading) return;
    // Looked up anew, because a fade that ended above has replaced layer.current.
    const StateDef& from = def.states[size_t(layer.current.state)];
    for (const TransitionDef& t : from.transitions) {
        if (!TransitionFires(rt, from, layer.current, t)) continue;
        ConsumeTriggers(rt, t);
        StartTransition(rt, layerIndex, t.to, t.duration, t.offset);
        return;
    }
}

}  // namespace engine::anim_detail
