/*
 * Checks which contact hooks fire, on which side, in what order and with what data, and which
 * pairs never meet at all. ContactLog components turn hook calls into strings of the form
 * "Receiver.Hook(Other)", and TakeCalls hands over the strings gathered so far and empties the
 * list. That list is shared by all logs, so tests call TakeCalls before the part they measure to
 * drop earlier calls. The last test needs no log and judges by whether balls rest on the ground or
 * fall through it.
 */
#include "tests/physics/physics_fixture.h"

#include <algorithm>

namespace physicstest {
namespace {

using enginetest::TakeCalls;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// A trigger zone 2 m wide around the origin, with a log.
engine::BoxCollider* Zone(engine::World& w, engine::PhysicsWorld& p) {
    engine::SceneObject* o = w.CreateObject("Zone");
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    // Added after size and isTrigger are set, so the box goes in with its final shape and kind.
    p.Add(*box);
    o->AddComponent<ContactLog>();
    return box;
}

TEST_F(PhysicsTest, TriggerEnterStayExitInOrder) {
    Zone(world(), physics());
    physics().SetGravity({0, 0, 0});
    engine::Rigidbody* ball = Ball("Ball", {-5, 0, 0}, 0.25f);
    auto* log = ball->Object().AddComponent<ContactLog>();
    // Stay calls are left out unless asked for; only the ball's log records them here.
    log->skipStay = false;
    ball->SetVelocity({5, 0, 0});  // through the zone in about 0.5 s
    TakeCalls();
    // The ball touches the zone at x = -1.25 after 0.75 s and leaves it at 1.25 after 1.25 s, so 2
    // s cover the whole passage.
    Seconds(2);
    const auto calls = TakeCalls();
    std::vector<std::string> ballCalls;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(ballCalls),
                 [](const std::string& c) { return c.starts_with("Ball."); });
    // Has to be an ASSERT: front() and back() below need a list that is not empty. Four calls mean
    // an enter, an exit and at least two stays.
    ASSERT_GE(ballCalls.size(), 4u);
    EXPECT_EQ(ballCalls.front(), "Ball.TriggerEnter(Zone)");
    EXPECT_EQ(ballCalls.back(), "Ball.TriggerExit(Zone)");
    for (size_t i = 1; i + 1 < ballCalls.size(); ++i)
        EXPECT_EQ(ballCalls[i], "Ball.TriggerStay(Zone)");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Zone.TriggerEnter(Ball)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Zone.TriggerExit(Ball)"), 1);
}

TEST_F(PhysicsTest, CollisionEnterCarriesPointsAndVelocityThenExitOnDestroy) {
    engine::BoxCollider* ground = Ground();
    ground->Object().AddComponent<ContactLog>();
    engine::Rigidbody* ball = Ball("Ball", {0, 3, 0});
    auto* log = ball->Object().AddComponent<ContactLog>();
    TakeCalls();
    Seconds(1.5f);
    // Both sides are told once, in no promised order. The ball lies on the ground for the rest of
    // the time, and that must not bring a second enter.
    EXPECT_THAT(TakeCalls(),
                UnorderedElementsAre("Ground.CollisionEnter(Ball)", "Ball.CollisionEnter(Ground)"));
    const engine::Collision& hit = log->lastEnter;
    ASSERT_GE(hit.contactCount, 1);
    EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.1f);  // the first step sinks in a little
    EXPECT_GT(hit.contacts[0].normal.y, 0.9f) << "from the ground towards the ball";
    // The velocity is the other side's minus the ball's own: after a 2.5 m drop the ball does
    // about -7 m/s, which gives about +7.
    EXPECT_GT(hit.relativeVelocity.y, 3.0f) << "the ground rises towards the falling ball";
    world().Destroy(&ground->Object());
    Seconds(0.02f);
    EXPECT_THAT(TakeCalls(), ElementsAre("Ball.CollisionExit(Ground)"));
}

TEST_F(PhysicsTest, DisableAndDeactivateSendTheExitToTheOtherSide) {
    Zone(world(), physics());
    physics().SetGravity({0, 0, 0});
    engine::Rigidbody* a = Ball("A", {0, 0, 0}, 0.2f);
    // The centres are 0.5 m apart with radii of 0.2, so the balls do not touch each other and only
    // the zone has contacts.
    engine::Rigidbody* b = Ball("B", {0.5f, 0, 0}, 0.2f);
    Seconds(0.04f);
    TakeCalls();
    a->GetComponent<engine::SphereCollider>()->SetEnabled(false);
    // No step has run since the collider was disabled, so the exit has to be sent from within
    // SetEnabled; SetActive below is held to the same.
    EXPECT_THAT(TakeCalls(), ElementsAre("Zone.TriggerExit(A)"));
    b->Object().SetActive(false);
    EXPECT_THAT(TakeCalls(), ElementsAre("Zone.TriggerExit(B)"));
    Seconds(0.1f);
    EXPECT_TRUE(TakeCalls().empty());
    b->Object().SetActive(true);
    Seconds(0.02f);
    EXPECT_THAT(TakeCalls(), ElementsAre("Zone.TriggerEnter(B)"));
    // Switching the zone to solid ends the trigger contact and starts a collision.
    world().Find("Zone")->GetComponent<engine::BoxCollider>()->SetTrigger(false);
    Seconds(0.02f);
    EXPECT_THAT(TakeCalls(), ElementsAre("Zone.TriggerExit(B)", "Zone.CollisionEnter(B)"));
}

// Destroys whatever enters and drops a new body in its place.
class Crusher : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override {
        GetWorld().Destroy(&other.Object());
        // The object is still used after Destroy, so this hook relies on it staying alive until
        // the call is over. Deactivating it also ends its contacts while the enter calls are being
        // delivered.
        other.Object().SetActive(false);
        // Left at the origin, the new sphere lies inside the zone and sets off this hook again
        // later.
        engine::SceneObject* o = GetWorld().CreateObject("Spawned");
        o->AddComponent<engine::SphereCollider>();
        o->AddComponent<engine::Rigidbody>();
        Transform().SetPosition(Transform().Position() + glm::vec3(0, 0, 0.01f));
    }
    static void Describe(engine::TypeBuilder<Crusher>& t) { t.Name("Test.Crusher"); }
};

TEST_F(PhysicsTest, HooksMayDestroyMoveAndAddDuringDelivery) {
    world().GetRegistry().Register<Crusher>();
    engine::BoxCollider* zone = Zone(world(), physics());
    zone->Object().AddComponent<Crusher>();
    physics().SetGravity({0, 0, 0});
    for (int i = 0; i < 5; ++i) {
        // Spaced 0.1 m apart with radii of 0.2, the balls overlap each other as well as the zone,
        // so many contacts are open when the first one is destroyed.
        engine::Rigidbody* b = Ball("Ball" + std::to_string(i), {0.1f * float(i), 0, 0}, 0.2f);
        b->Object().AddComponent<ContactLog>();
    }
    Seconds(0.5f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(world().Find("Ball" + std::to_string(i)), nullptr);
    // Each spawned ball entered too and was crushed in turn: nothing crashed, nothing is left.
    EXPECT_EQ(physics().ContactPairCount(), 0u);
}

TEST_F(PhysicsTest, IgnoredPairsAndLayerMatrixLetBodiesPass) {
    engine::BoxCollider* ground = Ground();
    engine::Rigidbody* ignored = Ball("Ignored", {0, 2, 0});
    engine::Rigidbody* layered = Ball("Layered", {3, 2, 0});
    // The control case: it shows that the ground does hold a ball that is neither ignored nor on
    // layer 9.
    engine::Rigidbody* resting = Ball("Resting", {6, 2, 0});
    layered->Object().SetLayer(9);
    physics().IgnoreCollision(*ignored->GetComponent<engine::Collider>(), *ground);
    physics().SetLayersCollide(9, 0, false);
    Seconds(1.5f);
    EXPECT_LT(ignored->Transform().Position().y, -1);
    EXPECT_LT(layered->Transform().Position().y, -1);
    EXPECT_NEAR(resting->Transform().Position().y, 0.5f, 0.05f);
    // Turning it back on mid-contact: the resting ball is unaffected, the others stay below.
    physics().IgnoreCollision(*ignored->GetComponent<engine::Collider>(), *ground, false);
    EXPECT_FALSE(physics().IsIgnoring(*ignored->GetComponent<engine::Collider>(), *ground));
    // Asked with the layers the other way round than they were set, as the matrix must be
    // symmetric.
    EXPECT_FALSE(physics().LayersCollide(0, 9));
    // A resting body moved to a layer that does not meet the ground's falls through it.
    resting->Object().SetLayer(9);
    // The ball was lying still, so the layer change alone has to set it moving; 1 s of falling is
    // about 4.9 m, far below -1.
    Seconds(1.0f);
    EXPECT_LT(resting->Transform().Position().y, -1);
}

}  // namespace
}  // namespace physicstest
