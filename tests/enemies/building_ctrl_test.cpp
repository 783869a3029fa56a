/*
 * Takes breakable buildings through a cycle of damage: hits use up blood and shake the building,
 * the last one swaps the facade for loose pieces, and after a timed wait it stands whole again.
 * The first test runs on one clock, so each wait adds to those before it. The second reaches the
 * same fall through other messages.
 */
#include "enemies/building_ctrl.h"

#include <gtest/gtest.h>

#include "enemies/building_broken.h"
#include "enemies/building_smash.h"
#include "tests/enemies/destruct_fixture.h"

namespace spawnertest {
namespace {

using BuildingTest = DestructTest;

// The state of a whole building, checked before any damage and again after the rebuild, so a part
// left switched off by the fall shows up.
void ExpectStanding(const DestructTest::Building& b, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FALSE(b.desGroup->ActiveSelf());
    EXPECT_TRUE(b.facade->ActiveSelf());
    EXPECT_TRUE(b.body->Enabled());
    EXPECT_TRUE(b.ctrl->Enabled());
    EXPECT_EQ(b.ctrl->blood, BuildingCtrl::kFullBlood);
}

TEST_F(BuildingTest, EightHitsOnlyShakeTheNinthBringsItDownAndItStandsAgain75SecondsLater) {
    Building b = MakeBuilding({30, 0, 0});
    Frames(1);
    ExpectStanding(b, "built");
    const int crime = Crime();

    // Hits close together: each restarts the shake, and the building ends at its own scale.
    for (int i = 0; i < 8; ++i) {
        b.root->SendMessage("Broken");
        EXPECT_TRUE(b.ctrl->IsShaking());
        Seconds(0.1f);
    }
    EXPECT_EQ(b.ctrl->blood, 50);
    EXPECT_FALSE(b.desGroup->ActiveSelf());
    EXPECT_TRUE(b.body->Enabled());
    EXPECT_EQ(Crime(), crime);
    // With the 0.1 s that ends the loop, 0.7 s have passed since the last hit, enough for its
    // shake to end.
    Seconds(0.6f);
    EXPECT_FALSE(b.ctrl->IsShaking());
    EXPECT_EQ(b.root->Transform().LocalScale(), glm::vec3(1.0f));

    b.root->SendMessage("Broken");
    EXPECT_EQ(Crime(), crime + 1);
    EXPECT_TRUE(b.desGroup->ActiveSelf());
    EXPECT_FALSE(b.facade->ActiveSelf()) << "the standing building is hidden";
    EXPECT_FALSE(b.body->Enabled());
    EXPECT_FALSE(b.ctrl->Enabled());
    // Blood is refilled at the fall itself, not when the building stands up again.
    EXPECT_EQ(b.ctrl->blood, BuildingCtrl::kFullBlood);
    EXPECT_EQ(b.root->Transform().LocalScale(), glm::vec3(1.0f)) << "no shake stretches pieces";

    // The pieces tumble: the top ones come down and out.
    const glm::vec3 top = b.pieces[3]->Transform().Position();
    Seconds(2.0f);
    const glm::vec3 fallen = b.pieces[3]->Transform().Position();
    EXPECT_LT(fallen.y, top.y - 2.0f);
    EXPECT_GT(fallen.x, top.x + 1.0f);

    // Lying in pieces it takes no more hits (and pays no more crime).
    for (int i = 0; i < 9; ++i) b.root->SendMessage("Broken");
    b.root->SendMessage("Brokened");
    EXPECT_EQ(Crime(), crime + 1);

    Seconds(3.1f);  // 5 s after the fall
    EXPECT_FALSE(b.desGroup->ActiveSelf()) << "the pieces vanish";
    EXPECT_FALSE(b.facade->ActiveSelf());
    // 2.0 + 3.1 + 69.0 puts the next check 74.1 s after the fall; one more second then crosses 75.
    Seconds(69.0f);
    EXPECT_FALSE(b.ctrl->Enabled()) << "still down a second before 75 s";
    Seconds(1.0f);
    ExpectStanding(b, "75 s after the fall");
    EXPECT_EQ(b.root->Transform().Position(), glm::vec3(30, 0, 0));

    // It falls again the same way, its pieces starting where they were built.
    for (int i = 0; i < 9; ++i) b.root->SendMessage("Broken");
    EXPECT_EQ(Crime(), crime + 2);
    EXPECT_TRUE(b.desGroup->ActiveSelf());
    EXPECT_FALSE(b.facade->ActiveSelf());
    // Exact equality holds because no frame runs between the ninth hit and this check, so the
    // pieces have not begun to move.
    EXPECT_EQ(b.pieces[3]->Transform().Position(), top);
}

TEST_F(BuildingTest, BrokenedFallsAtOnceAndBuildingsTheHeroSmashesCountEachRoundAsAHit) {
    Building broken = MakeBuilding({30, 0, 0});
    Building smashed = MakeBuilding({-30, 0, 0}, "BuildingCanDestory");
    smashed.root->AddComponent<BuildingSmash>();
    Frames(1);
    const int crime = Crime();

    broken.root->SendMessage("Brokened");
    EXPECT_TRUE(broken.desGroup->ActiveSelf());
    EXPECT_EQ(Crime(), crime + 1);

    // The damage value plays no part: a 0 counts as a hit just as a 3 does, so eight rounds leave
    // the same 50 as eight "Broken" messages.
    for (int damage : {0, 3, 0, 3, 0, 3, 0, 3}) smashed.root->SendMessage("BeAttack", damage);
    EXPECT_EQ(smashed.ctrl->blood, 50);
    smashed.root->SendMessage("BeAttack");
    EXPECT_TRUE(smashed.desGroup->ActiveSelf());
    EXPECT_EQ(Crime(), crime + 2);
}

}  // namespace
}  // namespace spawnertest
