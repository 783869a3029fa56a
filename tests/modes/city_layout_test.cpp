/*
 * Checks the generator that turns a city plan and a seed into a layout of blocks, streets,
 * buildings and props. The tests read the Downtown plan, pass it to LayOutCity with a seed and a
 * source name, and examine the returned value directly. Faults in a plan are expected as text in
 * the layout's problems list, starting with the source name, while the rest of the city is still
 * laid out.
 */
#include <gtest/gtest.h>

#include "modes/city/city_layout.h"
#include "modes/city/city_plan.h"
#include "tests/modes/city_fixture.h"

namespace {

using city::CityLayout;
using city::CityPlan;

using CityLayoutTest = citytest::CityTest;

CityPlan Downtown() {
    return city::ReadCityPlan("Downtown");
}

TEST_F(CityLayoutTest, SameSeedSameCityOtherSeedOtherCity) {
    const CityPlan plan = Downtown();
    const uint64_t a = city::LayoutHash(city::LayOutCity(plan, 7, "plan"));
    EXPECT_EQ(a, city::LayoutHash(city::LayOutCity(plan, 7, "plan")));
    EXPECT_NE(a, city::LayoutHash(city::LayOutCity(plan, 8, "plan")));
}

TEST_F(CityLayoutTest, BuildingsStayOffStreetsAndSpanLowShopsToTowers) {
    const CityPlan plan = Downtown();
    const CityLayout city = city::LayOutCity(plan, uint32_t(plan.seed), "plan");
    EXPECT_TRUE(city.problems.empty());
    EXPECT_GE(city.blocks.size(), 64u);
    EXPECT_GE(city.bounds.Size().x, 600.0f);
    EXPECT_GE(city.bounds.Size().y, 600.0f);
    float lowest = 1e9f, tallest = 0.0f;
    for (const city::Building& b : city.buildings) {
        lowest = std::min(lowest, b.height);
        tallest = std::max(tallest, b.height);
        for (const city::Street& s : city.streets)
            EXPECT_FALSE(b.footprint.Overlaps(s.area)) << b.name << " stands on a street";
        for (const city::Building& o : city.buildings)
            if (&o != &b) {
                EXPECT_FALSE(b.footprint.Overlaps(o.footprint)) << b.name << " / " << o.name;
            }
    }
    EXPECT_LE(lowest, 10.0f);
    EXPECT_GT(tallest, 80.0f);
    // Every kind of street furniture is there, and parked cars stand on the road, not a block.
    int kinds[6] = {};
    for (const city::Prop& p : city.props) {
        // The kind's value is used as an index, so PropKind must stay within 0 to 5 or the array
        // has to grow with it.
        ++kinds[int(p.kind)];
        if (p.kind != city::PropKind::ParkedCar) continue;
        // A 2 by 2 square around the car's position, taken without regard to which way the car
        // faces.
        const city::Rect car{{p.position.x - 1, p.position.z - 1},
                             {p.position.x + 1, p.position.z + 1}};
        for (const city::Block& b : city.blocks) EXPECT_FALSE(car.Overlaps(b.area)) << b.name;
        for (const city::Prop& q : city.props)
            if (&q != &p && q.kind == city::PropKind::ParkedCar) {
                EXPECT_GT(glm::distance(p.position, q.position), 5.0f) << "cars overlap";
            }
    }
    for (int k : kinds) EXPECT_GT(k, 0);
    int collapsible = 0;
    // A tag other than "Building" marks a collapsible one, and the plan's two counts added
    // together must match the number of those.
    for (const city::Building& b : city.buildings) collapsible += b.tag != "Building";
    EXPECT_EQ(collapsible, plan.collapsibleBroken + plan.collapsibleDestroy);
}

TEST_F(CityLayoutTest, BadBlocksAreNamedAndTheRestIsBuilt) {
    CityPlan plan = Downtown();
    // Just the block list is replaced; the grid size and the building styles still come from
    // Downtown.
    plan.blocks = {{"Park", "park", 1, 1, 2, 2},
                   {"Square", "plaza", 2, 2, 1, 1},   // inside the park
                   {"Harbour", "park", 7, 6, 2, 1},   // runs off the east edge
                   {"Moon", "crater", 0, 0, 1, 1},    // no such kind
                   {"Below", "plaza", 0, -1, 1, 1}};  // south of the grid
    const CityLayout city = city::LayOutCity(plan, 3, "assets/city/Bad.json");
    ASSERT_EQ(city.problems.size(), 4u);
    // Problems follow the order of the plan's entries, so problems[0] is about blocks[1], the
    // first bad one.
    EXPECT_NE(city.problems[0].find("blocks[1] \"Square\": overlaps blocks[0] \"Park\""),
              std::string::npos)
        << city.problems[0];
    EXPECT_NE(city.problems[1].find("\"Harbour\": columns 7..8"), std::string::npos);
    EXPECT_NE(city.problems[2].find("\"Moon\": unknown kind \"crater\""), std::string::npos);
    EXPECT_NE(city.problems[3].find("\"Below\""), std::string::npos);
    for (const std::string& p : city.problems)
        EXPECT_EQ(p.rfind("assets/city/Bad.json", 0), 0u) << p;
    EXPECT_EQ(city.blocks.size(), size_t(plan.blocksX * plan.blocksZ));
    int parks = 0;
    // The accepted park spans 2 by 2 cells and each cell becomes a block of its own, so one entry
    // counts as 4.
    for (const city::Block& b : city.blocks) parks += b.kind == city::BlockKind::Park;
    EXPECT_EQ(parks, 4);  // only the good block
    EXPECT_FALSE(city.buildings.empty());
}

}  // namespace
