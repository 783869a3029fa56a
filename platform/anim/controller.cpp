/*
 * Turns a controller's JSON into parameters, layers and clips whose references are indices instead
 * of names. Parse drives a Parser that writes straight into the new controller: parameters first,
 * because blends, speeds and conditions look them up, then the layers in file order. Within a
 * layer the states come before the default state and the transitions, which refer to them by
 * index. A mistake is thrown as a LoadError and caught by the nearest enclosing Item, so the place
 * of that Item decides how much is lost. The functions at the end connect this to the asset
 * system.
 */
#include "platform/anim/controller.h"

#include "platform/anim/json_asset.h"
#include "platform/engine/assets.h"
#include "platform/engine/load_error.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

using nlohmann::json;

const char* ParamTypeName(ParamType type) {
    switch (type) {
        case ParamType::Float:
            return "float";
        case ParamType::Int:
            return "int";
        case ParamType::Bool:
            return "bool";
        // Trigger is the one kind without its own case. The words are the same ones ReadParams
        // accepts, as they end up in messages to the file's author.
        default:
            return "trigger";
    }
}

// A scan in file order in which the first match wins. Either hash will do, so "Idle" and "Base
// Layer.Idle" find the same state. States are appended and not reordered during reading, so an
// index handed out stays right.
int LayerDef::FindState(uint64_t hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullHash == hash) return int(i);
    return -1;
}

int AnimatorController::FindParam(uint64_t hash) const {
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].hash == hash) return int(i);
    return -1;
}

// Reads the file item by item: a bad item is logged (file, JSON path, what is wrong) and
// left out, so one mistake costs that item only.
struct AnimatorController::Parser {
    // Filled in place: what was added to it before a failure stays there.
    AnimatorController& c;
    std::shared_ptr<const ClipAsset> (*loadClip)(const std::string&);
    // Path of the value being read, for messages. Each PathScope adds one key or index for the
    // length of its block, so the scope has to be opened before the check whose failure should
    // name that key.
    JsonLocation at;

    void Report(const LoadError& e) { Log::Error("{}", e.what()); }

    // Runs one read and turns a LoadError into a log line, so the caller goes on with its next
    // item; other exceptions pass through. Calls nest: a bad state is caught inside ReadLayer and
    // costs that state, while a bad mask leaves ReadLayer and costs the layer.
    template <class F>
    void Item(F&& read) {
        try {
            read();
        } catch (const LoadError& e) {
            Report(e);
        }
    }

    static const json& Get(const json& j, const char* key, JsonLocation& at) {
        auto it = j.find(key);
        // Fail has to leave by exception, since the next line dereferences the iterator. The same
        // holds for the other Fail and Expected calls here, which have no return after them.
        if (it == j.end()) at.Fail(std::string("missing \"") + key + "\"");
        return *it;
    }
    std::string String(const json& j, const char* key) {
        PathScope s(at, key);
        const json& v = Get(j, key, at);
        if (!v.is_string()) at.Expected("string", v);
        return v.get<std::string>();
    }
    // The fallback is for an absent key; a key with another type, null included, is an error. The
    // finite test comes after the conversion to float, so 1e300, a valid double that is too large
    // for a float, is refused as well.
    float Number(const json& j, const char* key, float fallback) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        PathScope s(at, key);
        if (!it->is_number() || !std::isfinite(it->get<float>())) at.Expected("number", *it);
        return it->get<float>();
    }
    bool Bool(const json& j, const char* key, bool fallback) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        PathScope s(at, key);
        if (!it->is_boolean()) at.Expected("bool", *it);
        return it->get<bool>();
    }

    // Turns a name into an index into params_ and fails the enclosing item if there is none, so
    // callers can index with the result at once. A parameter that ReadParams left out is unknown
    // here too, and takes the states and transitions that name it along.
    int Param(const std::string& name, const char* where) {
        const int i = c.FindParam(HashName(name));
        if (i < 0)
            at.Fail(fmt::format("{} names the parameter \"{}\", which the controller lacks", where,
                                name));
        return i;
    }

    // Gives the clip's index, loading it on first use. clipNames_ and clips_ grow together, so one
    // index serves both. A failed load is kept as null under its name: the next state that asks
    // gets -1 with no second load or message. Nothing is thrown for it, so the state itself stays.
    int Clip(const std::string& name) {
        for (size_t i = 0; i < c.clipNames_.size(); ++i)
            if (c.clipNames_[i] == name) return c.clips_[i] ? int(i) : -1;
        std::shared_ptr<const ClipAsset> clip = loadClip(name);
        c.clipNames_.push_back(name);
        c.clips_.push_back(clip);
        if (!clip) {
            // The clip's own line says why; this one says who wanted it.
            Log::Error("{}: at {}: the clip \"{}\" is missing; the state plays nothing", at.File(),
                       at.Path(), name);
            return -1;
        }
        return int(c.clips_.size()) - 1;
    }

    void ReadParams(const json& list) {
        PathScope s(at, "parameters");
        if (!list.is_array()) at.Expected("array of parameters", list);
        for (size_t i = 0; i < list.size(); ++i) {
            PathScope si(at, i);
            Item([&] {
                const json& p = list[i];
                if (!p.is_object()) at.Expected("parameter {name, type, default}", p);
                ParamDef def;
                def.name = String(p, "name");
                def.hash = HashName(def.name);
                const std::string type = String(p, "type");
                if (type == "float")
                    def.type = ParamType::Float;
                else if (type == "int")
                    def.type = ParamType::Int;
                else if (type == "bool")
                    def.type = ParamType::Bool;
                else if (type == "trigger")
                    def.type = ParamType::Trigger;
                else {
                    PathScope st(at, "type");
                    at.Expected("\"float\", \"int\", \"bool\" or \"trigger\"", p["type"]);
                }
                // Bools and triggers need a JSON bool here, stored as 1 or 0; a float or int needs
                // a number.
                def.defaultValue = def.type == ParamType::Bool || def.type == ParamType::Trigger
                                       ? (Bool(p, "default", false) ? 1.0f : 0.0f)
                                       : Number(p, "default", 0);
                // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
                if (def.type == ParamType::Int) def.defaultValue = std::round(def.defaultValue);
                // Compared by hash, as FindParam does for later lookups. The first parameter of a
                // name stays and the repeat is dropped.
                if (c.FindParam(def.hash) >= 0) at.Fail("a second parameter \"" + def.name + "\"");
                c.params_.push_back(std::move(def));
            });
        }
    }

    // Fills in the parameters and children of a state whose kind the caller has set. The children
    // have no Item of their own, so one malformed child drops the whole state; a child whose clip
    // cannot be loaded stays, with clip -1.
    void ReadBlend(const json& b, StateDef& st, bool twoD) {
        if (!b.is_object()) at.Expected("blend object", b);
        if (twoD) {
            st.paramX = Param(String(b, "x"), "the blend");
            st.paramY = Param(String(b, "y"), "the blend");
        } else {
            st.paramX = Param(String(b, "parameter"), "the blend");
        }
        // In a 1D blend paramY is still -1, so the sign is tested before params_ is indexed.
        for (int p : {st.paramX, st.paramY}) {
            if (p >= 0 && c.params_[p].type != ParamType::Float)
                at.Fail("a blend runs on float parameters; \"" + c.params_[p].name + "\" is " +
                        ParamTypeName(c.params_[p].type));
        }
        PathScope s(at, "children");
        const json& kids = Get(b, "children", at);
        if (!kids.is_array() || kids.empty()) at.Expected("array of blend children", kids);
        for (size_t i = 0; i < kids.size(); ++i) {
            PathScope si(at, i);
            const json& k = kids[i];
            if (!k.is_object()) at.Expected("blend child {clip, threshold|position}", k);
            BlendChild child;
            child.clip = Clip(String(k, "clip"));
            child.timeScale = Number(k, "timeScale", 1);
            if (twoD) {
                PathScope sp(at, "position");
                const json& pos = Get(k, "position", at);
                if (!pos.is_array() || pos.size() != 2 || !pos[0].is_number() ||
                    !pos[1].is_number())
                    at.Expected("[x, y]", pos);
                child.x = pos[0].get<float>(), child.y = pos[1].get<float>();
            } else {
                child.threshold = Number(k, "threshold", 0);
                // Children keep their file order and are not sorted. Equal neighbours pass: 1, 2,
                // 2 is accepted, while 1, 2, 1.5 fails at the third child.
                if (!st.children.empty() && child.threshold < st.children.back().threshold)
                    at.Fail("blend thresholds must rise from child to child");
            }
            st.children.push_back(child);
        }
    }

    // Builds the state in a local and moves it into the layer as the last step, so a failure on
    // the way leaves no half-read state behind. Clips it had loaded by then remain in the
    // controller's list.
    void ReadState(const json& j, LayerDef& layer) {
        if (!j.is_object()) at.Expected("state object", j);
        StateDef st;
        st.name = String(j, "name");
        st.fullName = layer.name + "." + st.name;
        st.nameHash = HashName(st.name);
        st.fullHash = HashName(st.fullName);
        if (layer.FindState(st.nameHash) >= 0) at.Fail("a second state \"" + st.name + "\"");
        st.speed = Number(j, "speed", 1);
        if (j.contains("speedParameter")) {
            st.speedParam = Param(String(j, "speedParameter"), "the state's speed");
            if (c.params_[st.speedParam].type != ParamType::Float)
                at.Fail("the speed parameter must be a float");
        }
        // An absent key leaves loop at -1, the clip's own setting, which is not the same as an
        // explicit false, stored as 0.
        if (j.contains("loop")) st.loop = Bool(j, "loop", false) ? 1 : 0;
        // Counts the motion keys present. With none, the state is kept without children; with one,
        // the matching branch below reads it; with more, the state is refused instead of one key
        // silently winning.
        const int motions =
            int(j.contains("clip")) + int(j.contains("blend1D")) + int(j.contains("blend2D"));
        if (motions > 1) at.Fail("a state has one of clip, blend1D or blend2D");
        if (j.contains("clip")) {
            BlendChild child;
            child.clip = Clip(String(j, "clip"));
            st.children.push_back(child);
        } else if (j.contains("blend1D")) {
            PathScope s(at, "blend1D");
            st.kind = MotionKind::Blend1D;
            ReadBlend(j["blend1D"], st, false);
        } else if (j.contains("blend2D")) {
            PathScope s(at, "blend2D");
            st.kind = MotionKind::Blend2D;
            ReadBlend(j["blend2D"], st, true);
        }
        layer.states.push_back(std::move(st));
    }

    ConditionDef ReadCondition(const json& j) {
        if (!j.is_object()) at.Expected("condition {parameter, mode, threshold}", j);
        ConditionDef cond;
        cond.param = Param(String(j, "parameter"), "the condition");
        const ParamType type = c.params_[cond.param].type;
        const bool flag = type == ParamType::Bool || type == ParamType::Trigger;
        // A bool or trigger may leave the mode out and gets "if". A number gets the empty string,
        // which matches no branch below and ends in the mode error, so a numeric condition has to
        // name its comparison.
        std::string mode = j.contains("mode") ? String(j, "mode") : (flag ? "if" : "");
        if (mode == "if")
            cond.mode = ConditionMode::If;
        else if (mode == "ifNot")
            cond.mode = ConditionMode::IfNot;
        else if (mode == "greater")
            cond.mode = ConditionMode::Greater;
        else if (mode == "less")
            cond.mode = ConditionMode::Less;
        else if (mode == "equals")
            cond.mode = ConditionMode::Equals;
        else if (mode == "notEqual")
            cond.mode = ConditionMode::NotEqual;
        else {
            PathScope s(at, "mode");
            at.Fail("mode must be if, ifNot, greater, less, equals or notEqual");
        }
        // Flags go with if and ifNot, numbers with the four comparisons. "greater" on a bool gives
        // flag true and flagMode false, and is refused.
        const bool flagMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
        if (flag != flagMode)
            at.Fail(fmt::format("mode \"{}\" does not suit the {} parameter \"{}\"", mode,
                                ParamTypeName(type), c.params_[cond.param].name));
        // The test above lets a trigger with ifNot through, since both count as flags.
        if (type == ParamType::Trigger && cond.mode == ConditionMode::IfNot)
            at.Fail("a trigger condition is \"if\"");
        cond.threshold = Number(j, "threshold", 0);
        return cond;
    }

    // Resolves both ends against the states already in the layer, by short or full name. A state
    // that was dropped for a mistake is therefore unknown here, and transitions to or from it are
    // dropped with their own message.
    void ReadTransition(const json& j, LayerDef& layer) {
        if (!j.is_object()) at.Expected("transition {from, to, ...}", j);
        const std::string from = String(j, "from");
        const std::string to = String(j, "to");
        TransitionDef t;
        t.to = layer.FindState(HashName(to));
        if (t.to < 0) {
            PathScope s(at, "to");
            at.Fail("a transition to nowhere: the layer has no state \"" + to + "\"");
        }
        int source = -1;
        // These words are tested before the state names, so a state called "Any" can be a source
        // just by its full name. For them source stays -1 and is not used as an index below.
        const bool any = from == "Any State" || from == "Any";
        if (!any) {
            source = layer.FindState(HashName(from));
            if (source < 0) {
                PathScope s(at, "from");
                at.Fail("the layer has no state \"" + from + "\"");
            }
        }
        // The presence of the key is what sets the flag; the default exitTime of 1 does not count
        // as having one. Values above 1 are accepted.
        if (j.contains("exitTime")) {
            t.hasExitTime = true;
            t.exitTime = Number(j, "exitTime", 1);
            if (t.exitTime < 0) at.Fail("exitTime must not be negative");
        }
        // A negative duration is raised to 0 without a message, unlike a negative exitTime, which
        // fails.
        t.duration = std::max(0.0f, Number(j, "duration", 0.1f));
        t.offset = Number(j, "offset", 0);
        t.canTransitionToSelf = Bool(j, "canTransitionToSelf", false);
        if (auto it = j.find("conditions"); it != j.end()) {
            PathScope s(at, "conditions");
            if (!it->is_array()) at.Expected("array of conditions", *it);
            for (size_t i = 0; i < it->size(); ++i) {
                PathScope si(at, i);
                // There is no Item around a condition: a bad one drops the whole transition.
                // Keeping the transition without it would change when it can be taken.
                t.conditions.push_back(ReadCondition((*it)[i]));
            }
        }
        if (!t.hasExitTime && t.conditions.empty())
            at.Fail("a transition needs an exit time or a condition");
        if (any)
            layer.anyState.push_back(std::move(t));
        else
            layer.states[source].transitions.push_back(std::move(t));
    }

    // Collects the layer in a local and appends it at the end. Mistakes in the layer's own keys,
    // such as blending or mask, lose the whole layer; each state, each transition and the default
    // state sit in an Item and fail alone.
    void ReadLayer(const json& j, size_t index) {
        if (!j.is_object()) at.Expected("layer object", j);
        LayerDef layer;
        layer.name = j.contains("name") ? String(j, "name") : "Layer " + std::to_string(index);
        // The first layer in the file gets weight 1 whatever its "weight" says. Later ones start
        // at 0 unless told otherwise and are held to 0..1, so 1.5 becomes 1.
        layer.weight = index == 0 ? 1.0f : std::clamp(Number(j, "weight", 0), 0.0f, 1.0f);
        layer.ikPass = Bool(j, "ikPass", false);
        if (j.contains("blending")) {
            const std::string b = String(j, "blending");
            if (b == "additive")
                layer.blending = LayerBlending::Additive;
            else if (b != "override") {
                PathScope s(at, "blending");
                at.Fail("blending must be \"override\" or \"additive\"");
            }
        }
        if (auto it = j.find("mask"); it != j.end()) {
            PathScope s(at, "mask");
            if (!it->is_array()) at.Expected("array of body parts", *it);
            // Once the key is present the mask starts from nothing and each part adds its bit, so
            // an empty array gives 0 and a repeated part changes nothing. Without the key the full
            // body mask stands.
            layer.mask = 0;
            for (size_t i = 0; i < it->size(); ++i) {
                PathScope si(at, i);
                const json& p = (*it)[i];
                std::optional<BodyPart> part =
                    p.is_string() ? BodyPartFromName(p.get<std::string>()) : std::nullopt;
                if (!part) at.Expected("head, body, leftArm, rightArm, leftLeg or rightLeg", p);
                layer.mask |= MaskBit(*part);
            }
        }
        if (auto it = j.find("states"); it != j.end()) {
            PathScope s(at, "states");
            if (!it->is_array()) at.Expected("array of states", *it);
            for (size_t i = 0; i < it->size(); ++i) {
                PathScope si(at, i);
                Item([&] { ReadState((*it)[i], layer); });
            }
        }
        // The first state that could be read, which is the second in the file if the first was
        // dropped. It also stands when the name in "defaultState" is not found.
        layer.defaultState = layer.states.empty() ? -1 : 0;
        if (j.contains("defaultState")) {
            Item([&] {
                const std::string name = String(j, "defaultState");
                const int s = layer.FindState(HashName(name));
                if (s < 0) {
                    PathScope sd(at, "defaultState");
                    at.Fail("the layer has no state \"" + name + "\"");
                }
                layer.defaultState = s;
            });
        }
        if (auto it = j.find("transitions"); it != j.end()) {
            PathScope s(at, "transitions");
            if (!it->is_array()) at.Expected("array of transitions", *it);
            for (size_t i = 0; i < it->size(); ++i) {
                PathScope si(at, i);
                Item([&] { ReadTransition((*it)[i], layer); });
            }
        }
        c.layers_.push_back(std::move(layer));
    }
};

std::shared_ptr<AnimatorController> AnimatorController::Parse(
    const json& j, std::string name, std::string file,
    std::shared_ptr<const ClipAsset> (*loadClip)(const std::string&)) {
    auto c = std::make_shared<AnimatorController>();
    c->name_ = std::move(name);
    // Copied here because the next line moves the string into the location.
    c->file_ = file;
    Parser p{*c, loadClip, JsonLocation(std::move(file))};
    if (!j.is_object()) p.at.Expected("controller object {parameters, layers}", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "parameters" && it.key() != "layers") {
            PathScope s(p.at, it.key());
            // Logged without a throw, so an unknown key costs nothing else and the loop goes on to
            // the next one.
            p.Report(LoadError(p.at.File() + ": at " + p.at.Path() +
                               ": unknown key (parameters or layers)"));
        }
    }
    // If this is not an array, the error is logged and the layers are still read, without the
    // items that name a parameter.
    if (auto it = j.find("parameters"); it != j.end()) p.Item([&] { p.ReadParams(*it); });
    auto layers = j.find("layers");
    if (layers == j.end() || !layers->is_array() || layers->empty()) {
        PathScope s(p.at, "layers");
        p.at.Fail("a controller needs an array of at least one layer");
    }
    for (size_t i = 0; i < layers->size(); ++i) {
        PathScope s(p.at, "layers"), si(p.at, i);
        p.Item([&] { p.ReadLayer((*layers)[i], i); });
    }
    // Each failed layer has been logged by now. Refusing an empty result means that a controller
    // returned from here has at least one layer.
    if (c->layers_.empty()) p.at.Fail("no layer could be read");
    return c;
}

namespace {

// Gives Parse the plain function pointer it takes.
std::shared_ptr<const ClipAsset> LoadSharedClip(const std::string& name) {
    return Assets::Load<ClipAsset>(name);
}

}  // namespace

std::shared_ptr<AnimatorController> LoadAnimatorController(const std::string& name) {
    return LoadJsonAsset<AnimatorController>("animator controller", name, "anim/" + name + ".json",
                                             [&](const json& j, const std::string& file) {
                                                 return AnimatorController::Parse(j, name, file,
                                                                                  &LoadSharedClip);
                                             });
}

// Parsing a controller loads its clips through Assets, so this has to run before the first
// controller is loaded.
void InstallAnimAssetLoaders() {
    Assets::SetLoader<ClipAsset>("clip", &LoadClipAsset);
    Assets::SetLoader<AnimatorController>("animator controller", &LoadAnimatorController);
}

}  // namespace engine
