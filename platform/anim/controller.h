#pragma once
// An animator controller: the parameters, layers, states and transitions that an Animator runs,
// authored as assets/anim/NAME.json:
//
//   { "parameters": [ { "name": "Speed", "type": "float", "default": 0 },
//                     { "name": "Jump", "type": "trigger" } ],
//     "layers": [ { "name": "Base Layer", "defaultState": "Idle",
//                   "states": [ { "name": "Idle", "clip": "Hero/Idle" },
//                               { "name": "Move", "speed": 1.2,
//                                 "blend1D": { "parameter": "Speed", "children": [
//                                   { "clip": "Hero/Walk", "threshold": 1 },
//                                   { "clip": "Hero/Run", "threshold": 2 } ] } } ],
//                   "transitions": [ { "from": "Idle", "to": "Move", "duration": 0.2,
//                                      "conditions": [ { "parameter": "Speed",
//                                                        "mode": "greater", "threshold": 0.1 } ] },
//                                    { "from": "Any State", "to": "Idle", "exitTime": 0.9,
//                                      "conditions": [ { "parameter": "Jump" } ] } ] },
//                 { "name": "Upper", "weight": 0, "mask": ["head", "body", "leftArm"],
//                   "blending": "override", "ikPass": true, ... } ] }
//
// A state plays a clip ("clip"), a 1D blend ("blend1D") or a 2D blend ("blend2D": "x" and "y"
// parameters, children with "position" [x, y]); "speed", "speedParameter" and "loop" (to
// override the clip's) are optional. Condition modes: "if", "ifNot" (bools and triggers),
// "greater", "less", "equals", "notEqual" (numbers). A transition without "exitTime" may leave
// at any time; "duration" is the cross-fade in seconds, "offset" the normalised start time of
// the next state.
//
// Mistakes in the file (a missing clip, state or parameter, a transition to nowhere) are
// logged once each, naming the file and the item, and the rest of the controller works.

#include "platform/anim/body_part.h"
#include "platform/anim/clip_asset.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The kind of an animator parameter.
enum class ParamType : uint8_t { Float, Int, Bool, Trigger };
/// The authored name of a parameter kind ("float", ...).
const char* ParamTypeName(ParamType type);

struct ParamDef {
    std::string name;
    uint64_t hash = 0;
    ParamType type = ParamType::Float;
    float defaultValue = 0;  ///< Ints and bools are stored as floats (0 / 1).
};

enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct ConditionDef {
    int param = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct TransitionDef {
    int to = -1;  ///< State index in the layer.
    std::vector<ConditionDef> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                ///< Normalised time of the source state.
    float duration = 0.1f;             ///< Cross-fade seconds.
    float offset = 0;                  ///< Normalised start time of the target.
    bool canTransitionToSelf = false;  ///< Any-state transitions only.
};

/// One clip of a blend: its clip, and where it sits on the blend's parameters.
struct BlendChild {
    int clip = -1;  ///< Index into AnimatorController::Clips(), -1 for a missing clip.
    float threshold = 0;
    float x = 0, y = 0;
    float timeScale = 1;
};

enum class MotionKind : uint8_t { Clip, Blend1D, Blend2D };

struct StateDef {
    std::string name;      ///< "Idle"
    std::string fullName;  ///< "Base Layer.Idle"
    uint64_t nameHash = 0, fullHash = 0;
    MotionKind kind = MotionKind::Clip;
    std::vector<BlendChild> children;  ///< One child for a plain clip.
    int paramX = -1, paramY = -1;      ///< Blend parameters.
    float speed = 1;
    int speedParam = -1;  ///< A float parameter that multiplies the speed.
    int loop = -1;        ///< -1: as the clip says; 0: once; 1: loops.
    std::vector<TransitionDef> transitions;
};

enum class LayerBlending : uint8_t { Override, Additive };

struct LayerDef {
    std::string name;
    float weight = 1;
    uint8_t mask = kFullBodyMask;
    LayerBlending blending = LayerBlending::Override;
    bool ikPass = false;
    int defaultState = -1;
    std::vector<StateDef> states;
    std::vector<TransitionDef> anyState;

    /// A state by short or full name hash, or -1.
    int FindState(uint64_t hash) const;
};

class AnimatorController {
  public:
    /// The asset's name ("Hulk").
    const std::string& Name() const { return name_; }
    /// The file it came from, for messages.
    const std::string& File() const { return file_; }
    const std::vector<ParamDef>& Params() const { return params_; }
    const std::vector<LayerDef>& Layers() const { return layers_; }
    /// Every clip the states use (null where a clip could not be loaded).
    const std::vector<std::shared_ptr<const ClipAsset>>& Clips() const { return clips_; }
    /// A parameter by name hash, or -1.
    int FindParam(uint64_t hash) const;

    /// Reads a controller; clips come from `loadClip`. Throws LoadError when the file is not
    /// a controller at all; item mistakes are logged and skipped.
    static std::shared_ptr<AnimatorController> Parse(
        const nlohmann::json& json, std::string name, std::string file,
        std::shared_ptr<const ClipAsset> (*loadClip)(const std::string& name));

  private:
    struct Parser;
    std::string name_;
    std::string file_;
    std::vector<ParamDef> params_;
    std::vector<LayerDef> layers_;
    std::vector<std::shared_ptr<const ClipAsset>> clips_;
    std::vector<std::string> clipNames_;
};

/// Loads assets/anim/NAME.json; null (and one logged line) when it cannot.
std::shared_ptr<AnimatorController> LoadAnimatorController(const std::string& name);
/// Installs the asset loaders of clips and controllers.
void InstallAnimAssetLoaders();

}  // namespace engine
