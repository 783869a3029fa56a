#pragma once
// A humanoid rig built in code (bones are plain scene objects, facing +Z), clips and
// controllers written as asset files by the test, and a component that records the
// animation events it receives.

#include "../engine/engine_fixture.h"
#include "platform/anim/animator.h"
#include "platform/anim/controller.h"
#include "platform/anim/stick_rig.h"
#include "platform/anim/two_bone_ik.h"

#include <stdexcept>
#include <string>

namespace animtest {

/// Records the events it receives as "Name" or "Name:arg".
class EventProbe : public engine::Component {
  public:
    void Hit(int stage) { enginetest::Calls().push_back("Hit:" + std::to_string(stage)); }
    void Step() { enginetest::Calls().push_back("Step"); }
    void Say(std::string_view text) { enginetest::Calls().push_back("Say:" + std::string(text)); }
    void Boom() { throw std::runtime_error("boom"); }
    static void Describe(engine::TypeBuilder<EventProbe>& t) {
        t.Name("AnimTest.EventProbe")
            .Method("Hit", &EventProbe::Hit)
            .Method("Step", &EventProbe::Step)
            .Method("Say", &EventProbe::Say)
            .Method("Boom", &EventProbe::Boom);
    }
};

class AnimTest : public enginetest::EngineTest {
  protected:
    AnimTest() { engine::InstallAnimAssetLoaders(); }

    /// A character with the humanoid rig below it.
    engine::SceneObject* MakeRig(const char* name = "Char") {
        return engine::BuildStickRig(world(), name);
    }

    /// Writes assets/anim/clips/NAME.json.
    void Clip(const std::string& name, const std::string& json) {
        WriteAsset("anim/clips/" + name + ".json", json);
    }
    /// Writes assets/anim/NAME.json.
    void Controller(const std::string& name, const std::string& json) {
        WriteAsset("anim/" + name + ".json", json);
    }

    /// An animator on `object` running the controller NAME.
    engine::Animator* Animate(engine::SceneObject* object, const std::string& controller) {
        auto* a = object->AddComponent<engine::Animator>();
        a->SetController(engine::LoadAnimatorController(controller));
        return a;
    }

    /// A one-bone pose clip: `bone` held at Euler `degrees` for `length` seconds.
    void PoseClip(const std::string& name, const std::string& bones, glm::vec3 degrees,
                  float length = 1, bool loop = true) {
        std::string tracks;
        size_t start = 0;
        while (start <= bones.size()) {
            const size_t comma = bones.find(',', start);
            const std::string bone = bones.substr(start, comma - start);
            if (!tracks.empty()) tracks += ",";
            tracks += "\"" + bone + "\": {\"rotation\": [[0, " + std::to_string(degrees.x) + ", " +
                      std::to_string(degrees.y) + ", " + std::to_string(degrees.z) + "]]}";
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        Clip(name, "{\"length\": " + std::to_string(length) + ", \"loop\": " +
                       (loop ? "true" : "false") + ", \"tracks\": {" + tracks + "}}");
    }

    static float AngleX(const engine::Transform& t) {
        return engine::QuatToEuler(t.LocalRotation()).x;
    }
};

}  // namespace animtest
