// Animation clips and animator controllers: a file loads or fails with a load error naming the
// file; a loaded controller's indices all point inside it, so playing it cannot step outside.
#include "fuzz/fuzz_support.h"
#include "platform/anim/clip_asset.h"
#include "platform/anim/controller.h"
#include "platform/engine/json_text.h"
#include "platform/engine/load_error.h"
#include "platform/engine/log.h"

namespace {

using engine::AnimatorController;

// The lower bounds show which links may be absent: a default state, a state's parameters and a
// blend child's clip may be -1, while a transition must name a real state.
void CheckIndices(const AnimatorController& c) {
    const int params = int(c.Params().size());
    const int clips = int(c.Clips().size());
    // With 3 parameters, -1 to 2 pass and 3 fails.
    const auto param = [&](int p) { return p >= -1 && p < params; };
    for (const engine::LayerDef& layer : c.Layers()) {
        const int states = int(layer.states.size());
        // In a layer without states only -1 passes.
        fuzz::Require(layer.defaultState >= -1 && layer.defaultState < states, "default state");
        // Targets are checked against the states of the layer at hand, for its any-state list and
        // for each state's own list alike.
        const auto transitions = [&](const std::vector<engine::TransitionDef>& list) {
            for (const engine::TransitionDef& t : list)
                fuzz::Require(t.to >= 0 && t.to < states, "a transition leads to a state");
        };
        transitions(layer.anyState);
        for (const engine::StateDef& s : layer.states) {
            fuzz::Require(param(s.paramX) && param(s.paramY) && param(s.speedParam),
                          "state parameters exist");
            for (const engine::BlendChild& b : s.children)
                fuzz::Require(b.clip >= -1 && b.clip < clips, "a state's clip exists");
            transitions(s.transitions);
            // Asks only that the lookup finds some state, so two states sharing a name hash do not
            // stop the run.
            fuzz::Require(layer.FindState(s.nameHash) >= 0, "a state is found by its name");
        }
    }
}

}  // namespace

// Clip and controller parsing get the same JSON one after the other, so input refused as a clip is
// still tried as a controller. An exception other than LoadError is not caught here and ends the
// run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const std::string file = "assets/anim/Fuzz.json";
    nlohmann::json json;
    try {
        json = engine::ParseJsonText(fuzz::Text(data, size), file);
    } catch (const engine::LoadError& e) {
        fuzz::Require(fuzz::StartsWith(e.what(), file + ": at /"), "a parse error names the path");
        return 0;
    }
    try {
        engine::ParseClipAsset(json, "Fuzz", file);
    } catch (const engine::LoadError& e) {
        fuzz::Require(fuzz::StartsWith(e.what(), file), std::string("names the file: ") + e.what());
    }
    try {
        const auto controller =
            AnimatorController::Parse(json, "Fuzz", file, [](const std::string& name) {
                return std::shared_ptr<const engine::ClipAsset>(engine::LoadClipAsset(name));
            });
        if (controller) CheckIndices(*controller);
    } catch (const engine::LoadError& e) {
        fuzz::Require(fuzz::StartsWith(e.what(), file), std::string("names the file: ") + e.what());
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuietStderr(true);
    return 0;
}
