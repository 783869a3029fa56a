/*
 * Checks how money lying in the world reaches the hero, once as a coin that flies to him and once
 * as a sparkle that pays on contact. Both come from the shipped templates, and the hero waits 40
 * units away until a test walks him in. A test notes his balance before the approach and compares
 * it afterwards, so a double or missing payment shows as a wrong difference. The number of coin
 * sounds played serves as a second witness, and handles tell whether the object has gone.
 */
#include "enemies/prop_money.h"

#include <gtest/gtest.h>

#include "enemies/prop_paretical_money.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/register_audio_components.h"
#include "platform/render/components/particle_system.h"
#include "tests/enemies/destruct_fixture.h"

namespace spawnertest {
namespace {

class CoinTest : public DestructTest {
  protected:
    CoinTest() {
        engine::RegisterAudioComponents(engine::Registry::Global());
        engine::SetAssetRoot(HEROCITY_ASSET_DIR);  // the shipped coin templates and sounds
        HeroVolume({40, 0, 0});
        Frames(1);
    }

    /// A coin of the shipped template resting at `at`, paying exactly `pay`.
    Prop_Money* Coin(glm::vec3 at, int pay = 100) {
        engine::SceneObject* o = world().Instantiate("PreFabs/Money", at, glm::quat(1, 0, 0, 0));
        EXPECT_NE(o, nullptr);
        auto* coin = o ? o->GetComponent<Prop_Money>() : nullptr;
        // Both ends of the range get the same value, so the payment is exact and can be compared
        // as a sum.
        if (coin) coin->coinMoney = glm::vec2(float(pay));
        return coin;
    }
    // Counts in the play history rather than among sounds still playing, so a second payment's
    // sound would show even after the first has ended.
    size_t CoinSounds() {
        size_t n = 0;
        for (const auto& play : engine::AudioService::Of(world()).History())
            n += play.clip == "Sounds/Coin" ? 1 : 0;
        return n;
    }
    void Walk(glm::vec3 to) { hero().Transform().SetPosition(to); }
};

TEST_F(CoinTest, ACoinIsPickedUpOnlyWithinPickDisAndPaysOnceWithTheCoinSound) {
    Prop_Money* coin = Coin({0, 0.5f, 0});
    ASSERT_NE(coin, nullptr);
    engine::Handle<engine::SceneObject> object(&coin->Object());
    // With a reach of 8, the hero can stand inside the volume at 6.5 and still be too far away to
    // pick the coin up. The collider is handed to the physics world again after its size changes.
    coin->GetComponent<engine::SphereCollider>()->radius = 8.0f;  // reaches beyond pickDis
    engine::PhysicsWorld::Of(world()).Add(*coin->GetComponent<engine::SphereCollider>());
    Seconds(0.5f);
    const int coins = Coins();

    Walk({6.5f, 0, 0});  // inside the volume, 6.5 units away
    Seconds(0.5f);
    EXPECT_FALSE(coin->Picked());
    // Takes the hero out of the volume again, so that his next approach is a fresh entry.
    Walk({40, 0, 0});
    Seconds(0.2f);

    // The hero and a second volume of his (tagged "Player" too) enter together: one payment.
    Volume(*world().CreateObject("HeroArm"), {3, 0, 0})->SetTag("Player");
    Walk({3, 0, 0});
    Seconds(0.1f);
    EXPECT_TRUE(coin->Picked());
    EXPECT_EQ(Coins(), coins) << "paid when it reaches the hero";
    Seconds(0.5f);
    EXPECT_EQ(Coins(), coins + 100);
    EXPECT_EQ(CoinSounds(), 1u);
    EXPECT_FALSE(object) << "collected coins go";
}

TEST_F(CoinTest, AnUncollectedCoinGoesAfterTenSecondsButOneOnItsWayStillPays) {
    Prop_Money* first = Coin({0, 0.5f, 0});
    Prop_Money* late = Coin({0, 0.5f, 20});
    ASSERT_TRUE(first && late);
    engine::Handle<engine::SceneObject> left(&first->Object());
    engine::Handle<engine::SceneObject> lateObject(&late->Object());
    const int coins = Coins();
    Seconds(9.8f);
    EXPECT_TRUE(left);
    // The hero is now 1 unit from the second coin but 21 from the first, so a gain of exactly 100
    // also proves that the expired coin paid nothing.
    Walk({0, 0, 21});  // reaches the second coin 0.2 s before its time is up
    // Ends at 10.3 s, past the time limit of both coins; the second one still has to deliver its
    // money first.
    Seconds(0.5f);
    EXPECT_FALSE(left);
    EXPECT_FALSE(lateObject);
    EXPECT_EQ(Coins(), coins + 100);
}

TEST_F(CoinTest, ACoinSparklePaysOnceAndGoesTwoSecondsLater) {
    engine::SceneObject* o =
        world().Instantiate("PreFabs/MoneyParticle", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(o, nullptr);
    engine::Handle<engine::SceneObject> sparkle(o);
    o->GetComponent<Prop_PareticalMoney>()->coinMoney = {80, 80};
    ASSERT_NE(o->GetComponentInChildren<engine::ParticleSystem>(), nullptr);
    Frames(2);
    const int coins = Coins();

    // Gives the sparkle two volumes tagged "Player" to meet at nearly the same moment; only one of
    // them may trigger the payment.
    Volume(*world().CreateObject("HeroArm"), {0.5f, 0, 0})->SetTag("Player");
    Walk({0, 0, 0});
    Frames(3);
    EXPECT_EQ(Coins(), coins + 80);
    EXPECT_EQ(CoinSounds(), 1u);
    EXPECT_EQ(o->GetComponentInChildren<engine::ParticleSystem>(), nullptr) << "sparkles out";
    // The payment falls within the three frames above, so this stops at no more than 1.85 s after
    // it, and the next wait passes 2 s.
    Seconds(1.8f);
    EXPECT_TRUE(sparkle);
    Seconds(0.3f);
    EXPECT_FALSE(sparkle);
    EXPECT_EQ(Coins(), coins + 80);
}

}  // namespace
}  // namespace spawnertest
