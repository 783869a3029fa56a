/*
 * Checks what a thrown prop does to the things it meets and how it keeps its own state. The first
 * test calls the trigger handler directly, so no physics step takes part. The second goes through
 * activation and a timed routine, so its result depends on world time.
 */
#include "enemies/artical_tag.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "tests/enemies/spawner_fixture.h"

namespace SpawnerTest {

// Records the hits its object takes.
class HitRecorder : public engine::Component {
  public:
    std::vector<int> hits;
    void BeAttack(int damage) { hits.push_back(damage); }
    static void Describe(engine::TypeBuilder<HitRecorder>& t) {
        t.Name("SpawnerTest.HitRecorder");
        t.Method("BeAttack", &HitRecorder::BeAttack);
    }
};

}  // namespace SpawnerTest

namespace spawnertest {
namespace {

using ArticalTagTest = SpawnerTestBase;

TEST_F(ArticalTagTest, AThrownPropHurtsEnemiesAndCarsOnlyWhileFlying) {
    struct Case {
        bool flying;
        const char* tag;
        std::vector<int> hits;
    };
    // At rest the prop hurts neither an enemy nor a car; in flight the same tags take 60 and 1050,
    // while the player takes nothing.
    const Case cases[] = {
        {false, "Enemy", {}}, {true, "Enemy", {60}}, {true, "Car", {1050}},
        {true, "Player", {}}, {false, "Car", {}},
    };
    ArticalTag* prop = world().CreateObject("Pole")->AddComponent<ArticalTag>();
    for (const Case& c : cases) {
        engine::SceneObject* other = world().CreateObject("Other");
        other->SetTag(c.tag);
        auto* volume = other->AddComponent<engine::BoxCollider>();
        auto* recorder = other->AddComponent<SpawnerTest::HitRecorder>();
        prop->isFit = c.flying;
        prop->OnTriggerEnter(*volume);
        EXPECT_EQ(recorder->hits, c.hits) << c.tag << (c.flying ? " flying" : " at rest");
    }
}

TEST_F(ArticalTagTest, HealthIsAliveWhenEnabledAndTheHoldingPoseSettles) {
    engine::SceneObject* pole = world().CreateObject("Pole");
    auto* tag = pole->AddComponent<ArticalTag>();
    // Zeroed first, so the 1 read below can only come from the off and on cycle.
    tag->helth = 0;
    tag->catchRotateOff = {0, 90, 0};
    pole->SetActive(false);
    pole->SetActive(true);
    EXPECT_EQ(tag->helth, 1);

    tag->StartRoutine(tag->InitPos());
    pole->Transform().SetLocalEulerAngles({0, 0, 0});  // the brute's hand moves it meanwhile
    // Half a second spans two of the 0.2 s settings, so the zeroed angle must be back at the 90 of
    // catchRotateOff.
    Seconds(0.5f);
    EXPECT_NEAR(pole->Transform().LocalEulerAngles().y, 90.0f, 1e-3f) << "set again each 0.2 s";
}

}  // namespace
}  // namespace spawnertest
