// How long each projectile and timed piece lives when it meets nothing.

#include <functional>

#include "enemies/projectiles/bullect_icon.h"
#include "enemies/projectiles/bullect_spider.h"
#include "enemies/projectiles/exploding_projectile.h"
#include "enemies/projectiles/is_bullect.h"
#include "enemies/projectiles/timed_destroy.h"
#include "tests/enemies/projectiles/projectile_fixture.h"

namespace projtest {
namespace {

// Runs with no gravity and no velocity, so that time alone ends a projectile here.
class LifetimeTest : public ProjectileTest {};

TEST_F(LifetimeTest, EachProjectileGoesAtTheEndOfItsLifetime) {
    struct Case {
        const char* name;
        float lifetime;
        std::function<void(engine::SceneObject&)> add;
        bool deactivates;  // put away rather than destroyed
    };
    const Case cases[] = {
        {"ExplodingProjectile", 2,
         [](engine::SceneObject& o) { o.AddComponent<ExplodingProjectile>(); }, false},
        {"ISBullect", 5, [](engine::SceneObject& o) { o.AddComponent<ISBullect>(); }, false},
        {"BullectIcon", 10,
         [](engine::SceneObject& o) {
             // The aim is put 1e4 units off along z so that arriving there does not end the flight
             // before the ten seconds do.
             o.AddComponent<BullectIcon>()->targetPos = {0, 50, 1e4f};
         },
         false},
        {"BullectSpider", 10,
         [](engine::SceneObject& o) {
             o.AddComponent<BullectSpider>()->targetPos = {0, 50, 1e4f};
         },
         true},
        {"Bullet", 2, [](engine::SceneObject& o) { o.AddComponent<Bullet>(); }, false},
        {"SelfDestruct", 4, [](engine::SceneObject& o) { o.AddComponent<SelfDestruct>(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& o = Flyer(c.name, {0, 50, 0}, {0, 0, 0}, true)->Object();
        c.add(o);
        // Watches the object without keeping a raw pointer to it; it tests false once the object
        // is destroyed, which is what the last check needs.
        engine::Handle<engine::SceneObject> handle(&o);
        // The two waits straddle the limit by 0.1 s on each side. For a lifetime of 2 that is 114
        // frames (1.9 s) with the object still there, then 12 more to 2.1 s.
        Seconds(c.lifetime - 0.1f);
        ASSERT_TRUE(handle);
        EXPECT_TRUE(o.ActiveSelf());
        Seconds(0.2f);
        if (c.deactivates) {
            ASSERT_TRUE(handle);
            EXPECT_FALSE(o.ActiveSelf());
            // A piece that was only put away still exists, so it is destroyed by hand before the
            // next case runs.
            world().Destroy(&o);
            Frames(1);
        } else {
            EXPECT_FALSE(handle);
        }
    }
}

TEST_F(LifetimeTest, SelfDestructOfZeroKeepsItsObject) {
    engine::SceneObject* o = world().CreateObject("Kept");
    // Zero has to be set before the first frame runs. The wait of 10 s is well past the 4 s that
    // an untouched SelfDestruct lasts in the table above.
    o->AddComponent<SelfDestruct>()->selfdestruct_in = 0;
    engine::Handle<engine::SceneObject> handle(o);
    Seconds(10);
    EXPECT_TRUE(handle);
}

}  // namespace
}  // namespace projtest
