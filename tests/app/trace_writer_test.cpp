// Traces: a line per second of game time, the core keys in order, and the game state in them.
#include "app/trace_writer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/register_game.h"
#include "core/game_manager.h"
#include "core/run_config.hpp"
#include "tests/core/core_fixture.h"

namespace {

using BaseMonoManager::GameManager;

// Keeps one trace path for the writer and the reader, inside the fixture's own root folder, so the
// two cannot disagree on the file.
class Trace : public coretest::CoreTest {
  protected:
    // Parses each line on its own, so a line that is not complete JSON throws and fails the test.
    // The ordered type keeps the keys as written; the plain json type would sort them and hide a
    // wrong order.
    std::vector<nlohmann::ordered_json> Lines() const {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(File());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::ordered_json::parse(line));
        }
        return lines;
    }
    std::string File() const { return (Root() / "trace.jsonl").string(); }
};

TEST_F(Trace, WritesTheGameStateOncePerSecondOfGameTime) {
    TraceFields fields;
    app::RegisterTraceFields(fields);
    std::string error;
    std::unique_ptr<app::TraceWriter> trace = app::TraceWriter::Open(File(), fields, error);
    ASSERT_TRUE(trace) << error;

    auto* manager = world().CreateObject("GameManager")->AddComponent<GameManager>();
    Vars().gameType = GameType::SIEGE_GAME;
    manager->InitGame();
    engine::SceneObject* hero = world().CreateObject("Hero");
    hero->SetTag("Player");
    hero->Transform().SetPosition({1.5f, 0, -2.25f});
    engine::SceneObject* enemy = world().CreateObject("Soldier");
    manager->AddEnemy(enemy);
    manager->AddEnemy(world().CreateObject("Tank"));
    manager->HPChange(7);
    manager->AddKill();

    double time = 0;
    // 150 frames of 1/60 s make 2.5 s, so lines are due at 1 s and 2 s and the last half second
    // adds none.
    for (int frame = 0; frame < 150; ++frame) {
        Frames();
        time += 1.0 / 60.0;
        // Frame 70 ends at 71/60 = 1.18 s, between the two lines: the first counts both enemies,
        // the second one. The manager is not told of the loss.
        if (frame == 70) world().Destroy(enemy);
        trace->AfterFrame(world(), time);
    }
    // Ends the writer before the file is read, so that no line is still held in a buffer.
    trace.reset();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u) << "2.5 s of frames";
    std::vector<std::string> keys;
    for (const auto& [key, value] : lines[0].items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"t", "scene", "mode", "hero", "hp", "coins", "exp", "level",
                                        "crime", "crimeLevel", "enemies", "kills",
                                        "spawnedSoldiers", "vehicles", "cars", "pedestrians"}));
    EXPECT_EQ(lines[0]["t"], 1.0);
    EXPECT_EQ(lines[1]["t"], 2.0);
    EXPECT_EQ(lines[0]["mode"], "siege");
    EXPECT_EQ(lines[0]["hero"], (nlohmann::ordered_json{{"x", 1.5}, {"y", 0}, {"z", -2.25}}));
    // A positive HPChange() is damage: 7 comes off the starting value.
    EXPECT_EQ(lines[0]["hp"], Vars().playerConfig.defcultHP - 7);
    EXPECT_EQ(lines[0]["coins"], Vars().playerConfig.coin);
    EXPECT_EQ(lines[0]["enemies"], 2);
    EXPECT_EQ(lines[1]["enemies"], 1) << "only the live ones";
    // Null stands for nothing to ask, zero for a count that came out empty, as with the cars and
    // pedestrians below.
    EXPECT_TRUE(lines[0]["spawnedSoldiers"].is_null()) << "no crime-level spawner here";
    EXPECT_TRUE(lines[0]["vehicles"].is_null());
    EXPECT_EQ(lines[1]["kills"], 1);
    EXPECT_EQ(lines[1]["cars"], 0);
    EXPECT_EQ(lines[1]["pedestrians"], 0);
}

TEST_F(Trace, AFieldAddedAgainKeepsItsPlaceAndNoHeroIsNull) {
    TraceFields fields;
    RegisterCoreTraceFields(fields);
    fields.Add("cars", [](engine::World&) { return 3; });
    fields.Add("hp", [](engine::World&) { return "full"; });
    // The odd 0.0004 s is rounded away in t, which also absorbs the error of summing 1/60 over
    // many frames.
    const auto line = nlohmann::ordered_json::parse(fields.Line(world(), 4.0004));
    EXPECT_EQ(line["t"], 4.0);
    EXPECT_EQ(line["hp"], "full");
    EXPECT_EQ(line["cars"], 3);
    EXPECT_TRUE(line["hero"].is_null());
    EXPECT_EQ(line["enemies"], 0) << "no game manager: none, and none made";
    // Writing a line must only look at the world: a field that created the missing manager would
    // change the run it records.
    EXPECT_FALSE(world().FindObjectOfType<GameManager>());
    EXPECT_EQ(fields.Names().back(), "cars");
    // Scene, mode and hero come before hp; t is not among the names, or the index would be 4.
    EXPECT_EQ(fields.Names()[3], "hp");

    std::string error;
    // Open() does not make missing folders: it returns null and leaves the reason in error.
    EXPECT_FALSE(app::TraceWriter::Open((Root() / "no/such/dir/t.jsonl").string(), fields, error));
    EXPECT_NE(error.find("cannot write the trace"), std::string::npos) << error;
}

}  // namespace
