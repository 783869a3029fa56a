// The game's clips and controllers as authored in assets/anim, and the AnimTest scene.
#include "platform/anim/animator.h"
#include "platform/anim/controller.h"
#include "platform/anim/register_anim_components.h"
#include "platform/anim/stick_rig.h"
#include "platform/engine/engine.h"
#include "platform/render/register_render_components.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using engine::Animator;

class GameAnimContent : public ::testing::Test {
  protected:
    // The world member already exists when this body runs. The component types have to be
    // registered before a test adds components or loads a scene.
    GameAnimContent() {
        engine::RegisterRenderComponents(world.GetRegistry());
        engine::RegisterAnimComponents(world.GetRegistry());
    }
    // Shuts the world down while it is still whole; the member itself is destroyed after this
    // body.
    ~GameAnimContent() override { world.Shutdown(); }
    engine::World world;
};

// Finds the controllers by walking the asset directory, so a new one is checked without being
// listed here. Each gets its own rig and half a second of playback, and one error logged on the
// way fails the test.
TEST_F(GameAnimContent, EveryControllerLoadsCleanAndBindsEveryTrackOnTheRig) {
    const std::filesystem::path dir = engine::AssetPath("anim");
    int controllers = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::filesystem::path rel = std::filesystem::relative(entry.path(), dir);
        // Only the first part of the relative path is compared, so the top-level clips directory
        // is skipped while controllers in other subdirectories are kept.
        if (entry.path().extension() != ".json" || *rel.begin() == "clips") continue;
        // Drops the extension but keeps the subdirectory, with forward slashes, which is the form
        // the loader is given: sub/Name.json becomes sub/Name.
        const std::string name = (rel.parent_path() / rel.stem()).generic_string();
        // The camera's shake moves a camera rig, not a character (tests/core/camera checks it).
        if (name == "CameraShake") continue;
        SCOPED_TRACE(name);
        // Created before the load and anew for each controller, so loading and binding errors both
        // count, and under the right name.
        engine::LogCapture log;
        auto controller = engine::LoadAnimatorController(name);
        ASSERT_NE(controller, nullptr);
        auto* a = engine::BuildStickRig(world, name)->AddComponent<Animator>();
        a->SetController(controller);
        for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
        // The message is only built when the check fails, so front() is not called on an empty
        // list.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Lines().front();
        ++controllers;
    }
    // Without a minimum, an empty directory would pass with nothing checked.
    EXPECT_GE(controllers, 8);
}

// What the game's code asks of each controller: parameters, states and the events its clips
// raise.
TEST_F(GameAnimContent, ControllersOfferWhatTheGameAsksFor) {
    // An empty list means nothing of that kind is asked of the controller.
    struct Contract {
        const char* controller;
        std::vector<std::string> params, states, events;
    };
    // Names have to match the assets letter by letter, odd spellings included, since parameters
    // and states are looked up by hash.
    const Contract contracts[] = {
        {"Hulk",
         {"Speed", "MoveDir", "IsFit", "FitType", "FitIndex", "IdleType", "GiftSkill", "HaveThing",
          "Pick", "PickDown", "PickUP", "Throw", "JumpDown", "BeAttack"},
         {"Atk_1", "hulkidle", "PickUP", "Throw", "FitGround"},
         {"OnAnimStart", "OnAnimCallBack", "OnAnimEnd", "GetThing", "GetThingEnd", "ThrowThing",
          "ThrowThingEnd", "OnFit", "FitEnd", "OnPick", "Throw", "OnFitGroundStart",
          "OnFitGroundExcit", "ThrowYuanQiDan", "GiftSuperPowerExcit", "MoveAudio"}},
        {"Iron", {"Speed", "MoveDir", "IsFit", "GiftSkill", "JumpDown"}, {}, {"MoveAudio"}},
        {"Spider",
         {"Speed", "IdleType", "Fit", "Jump", "IsFlying", "IsClimbing", "FitIndex", "ClimbDir",
          "ClimbUp"},
         {"Base Layer.IdleBlend", "Base Layer.MoveBlend", "Base Layer.Jumping 0", "MoveBlend"},
         {"OnFitStart", "FitEnd", "OnJumpStart", "OnJumpEnd", "IsFlyStart", "FootAudioPlay"}},
        {"Soldier", {"MoveSpeed", "AttackType", "DieType"}, {}, {"FitCallBack"}},
        {"Mech", {"Speed", "Die"}, {}, {"OnMoveAudioEffect", "OnMoveEffect"}},
        {"Fighter",
         {"AnimAndex", "Speed", "Atk2", "Die"},
         {"attack-0", "attack-1", "skill-1", "skill-2", "froward", "BeHit", "FallGround",
          "combatIdle", "getup", "Run"},
         {"CallBackAttack", "OnDodgeStart", "OnDodgeExcit"}},
        {"ArcadeEnemy",
         {},
         {},
         {"ATKPlayer", "ATKPlayerHit", "ATKPlayerHitBig", "ATKEnd", "AttackFire", "OnFeiDanSkill",
          "RocketStart"}},
        {"Wingman", {"Fit"}, {}, {}},
    };
    for (const Contract& c : contracts) {
        SCOPED_TRACE(c.controller);
        auto controller = engine::LoadAnimatorController(c.controller);
        ASSERT_NE(controller, nullptr);
        // A negative index means that the controller has no such parameter.
        for (const std::string& p : c.params)
            EXPECT_GE(controller->FindParam(engine::HashName(p)), 0) << p;
        // A state may be in whichever layer has it; the names are given with or without their
        // layer in front.
        for (const std::string& s : c.states) {
            bool found = false;
            for (const engine::LayerDef& l : controller->Layers())
                found |= l.FindState(engine::HashName(s)) >= 0;
            EXPECT_TRUE(found) << s;
        }
        // Gathers the event methods of all the controller's clips, so this checks that an event is
        // raised somewhere, not in which clip or when.
        std::set<std::string> events;
        for (const auto& clip : controller->Clips())
            for (const engine::AnimationEvent& e : clip->events) events.insert(e.method);
        for (const std::string& e : c.events) EXPECT_TRUE(events.count(e)) << e;
    }
}

TEST_F(GameAnimContent, TheAnimTestSceneWalksReachesAndCrossFades) {
    engine::LogCapture log;
    world.LoadSceneNow("AnimTest");
    engine::SceneObject* walker = world.Find("Circle Walker");
    engine::SceneObject* reacher = world.Find("Reacher");
    engine::SceneObject* fader = world.Find("Cross Fader");
    // Stops here if an object is missing, before the pointers are used.
    ASSERT_TRUE(walker && reacher && fader);
    const glm::vec3 start = walker->Transform().Position();
    const glm::vec3 facing = walker->Transform().Forward();
    bool faded = false;
    for (int i = 0; i < 180; ++i) {
        world.Step(1.0f / 60.0f);
        // A cross-fade is visible only while it runs, so the result is gathered over the 180
        // frames rather than read at the end.
        faded |= fader->GetComponent<Animator>()->IsInTransition(0);
    }
    EXPECT_EQ(world.ContentErrorCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_GT(glm::distance(walker->Transform().Position(), start), 2.0f);
    // A dot product under 0.9 means the walker has turned by more than about 26 degrees.
    EXPECT_LT(glm::dot(walker->Transform().Forward(), facing), 0.9f);  // it turned
    EXPECT_TRUE(faded);
    auto* a = reacher->GetComponent<Animator>();
    // The targets are read after the last step, so they are compared with the hands of that same
    // frame.
    const glm::vec3 left = world.Find("Left Target")->Transform().Position();
    const glm::vec3 right = world.Find("Right Target")->Transform().Position();
    EXPECT_LT(glm::distance(a->GetBoneTransform(engine::HumanBone::LeftHand)->Position(), left),
              0.01f);
    EXPECT_LT(glm::distance(a->GetBoneTransform(engine::HumanBone::RightHand)->Position(), right),
              0.01f);
}

}  // namespace
