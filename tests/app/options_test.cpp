// Command-line options and a real headless run of the executable.
#include "app/options.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

namespace {

// Checks the option parser in process, then runs the built game through a shell and judges it by
// exit code, printed text and the files it leaves. Parse and RunGame wrap these two ways in. The
// runs that need files work in a temporary folder that also holds the game's data, and remove it
// at the end. Exit code 0 means a completed run, 1 a run stopped by missing or bad content, and 2
// a refused option.
std::optional<app::AppOptions> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto options = app::ParseOptions(args, e);
    // Copied on success too, so the caller's text is overwritten either way.
    if (error) *error = e;
    return options;
}

TEST(Options, ParsesTheTable) {
    // A value may follow its option as the next argument or after an equals sign; the list mixes
    // both forms.
    auto o = Parse({"--headless", "--scene", "GameScene", "--frames=600", "--seconds", "2.5",
                    "--seed", "7", "--data-dir", "/tmp/x", "--assets", "/a", "--ads", "nofill"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scene, "GameScene");
    EXPECT_EQ(o->frames, 600);
    EXPECT_DOUBLE_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->assets, "/a");
    EXPECT_EQ(o->ads, engine::AdViewer::NoFill);
    // Several names may select one kind: hulk stands for brute and iron for flying. The help text
    // checked below lists one name for each kind.
    for (const auto& [name, kind] :
         std::vector<std::pair<std::string, HeroKind>>{{"brute", HeroKind::Brute},
                                                       {"hulk", HeroKind::Brute},
                                                       {"brute-modular", HeroKind::ModularBrute},
                                                       {"flying", HeroKind::Flying},
                                                       {"iron", HeroKind::Flying},
                                                       {"web", HeroKind::Web},
                                                       {"mech", HeroKind::Mech}}) {
        auto hero = Parse({"--hero", name});
        ASSERT_TRUE(hero) << name;
        EXPECT_EQ(hero->hero, kind) << name;
    }
    auto run = Parse({"--mode", "siege", "--script", "s.json", "--trace=t.jsonl"});
    ASSERT_TRUE(run);
    EXPECT_EQ(run->mode, GameType::SIEGE_GAME);
    EXPECT_EQ(run->script, "s.json");
    EXPECT_EQ(run->trace, "t.jsonl");
    EXPECT_EQ(Parse({"--mode", "mission"})->mode, GameType::MISSION_GAME);
    EXPECT_EQ(Parse({"--mode", "free"})->mode, GameType::GTA_GAME);
    EXPECT_EQ(Parse({"--crime", "4"})->crimeLevel, 4);
    EXPECT_TRUE(Parse({"--unlock-skills"})->unlockSkills);
    auto window = Parse({"--window", "2160x1080"});
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowWidth, 2160);
    EXPECT_EQ(window->windowHeight, 1080);
    // Mode and ads are optional values that stay empty when not given, which differs from every
    // choice on the command line. The hero and the scene have concrete defaults instead.
    auto defaults = Parse({});
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->mode) << "as authored";
    EXPECT_EQ(defaults->hero, HeroKind::Brute);
    EXPECT_EQ(defaults->crimeLevel, 0);
    EXPECT_EQ(defaults->scene, "Splash");
    EXPECT_FALSE(defaults->headless);
    EXPECT_FALSE(defaults->ads);
    EXPECT_FALSE(defaults->unlockSkills);
    // The match includes the column padding, so changing the widths of the controls table breaks
    // it.
    EXPECT_NE(app::HelpText().find("  1                leftshoulder   brute: skill 1"),
              std::string::npos)
        << "the controls";
    EXPECT_NE(app::HelpText().find("--data-dir DIR"), std::string::npos);
    // The spaces around the names make this match whole words in the list.
    EXPECT_NE(app::HelpText().find(" space enter escape "), std::string::npos) << "key names";
    EXPECT_NE(app::HelpText().find("brute brute-modular flying web mech"), std::string::npos);
}

TEST(Options, RejectsBadInput) {
    // Each error is a fragment of the message, so a case can stop short of the placeholder or the
    // list of choices. The cases cover values that do not parse, values out of range, missing
    // values, a value given to a plain switch, and an unknown option.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--frames", "ten"}, "bad value \"ten\" for --frames"},
        {{"--frames", "-1"}, "bad value \"-1\" for --frames"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--fly"}, "unknown option --fly"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--scene", ""}, "bad value \"\" for --scene"},
        {{"--ads", "skip"}, "bad value \"skip\" for --ads house|watch|close|nofill"},
        {{"--mode", "arcade"}, "bad value \"arcade\" for --mode free|mission|siege"},
        {{"--hero", "bat"}, "bad value \"bat\" for --hero KIND"},
        {{"--crime", "6"}, "bad value \"6\" for --crime N"},
        {{"--script"}, "--script needs a value FILE"},
        {{"--trace", ""}, "bad value \"\" for --trace FILE"},
        {{"--window", "1024"}, "bad value \"1024\" for --window WxH"},
        {{"--window", "0x768"}, "bad value \"0x768\" for --window WxH"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Runs the built game; returns its exit code and stdout (with stderr when asked).
int RunGame(const std::string& args, std::string& out, bool withErrors = false) {
    // The arguments reach the shell unquoted, so paths passed in must not contain spaces or shell
    // characters. Error output is dropped by default, which leaves only the game's standard output
    // to compare.
    const std::string command = std::string(HEROCITY_BINARY_DIR) + "/herocity " + args +
                                (withErrors ? " 2>&1" : " 2>/dev/null");
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    // A line longer than the buffer arrives in pieces that are joined again. Text is appended to
    // out, so a caller that checks a second run must clear it first.
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    // release() gives up ownership, so the pipe is closed once, here, where its status can be
    // read. The deleter must not close it again.
    const int status = pclose(pipe.release());
    // pclose returns a wait status rather than the exit code itself: on Linux an exit code of 2
    // arrives as 512.
    return WEXITSTATUS(status);
}

TEST(Executable, HeadlessRunPrintsOneSummaryLine) {
    // The process id keeps test processes running side by side out of each other's folder. The
    // folder is not created here; the game has to do that, as the check for log.txt shows.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("herocity-run-" + std::to_string(getpid()));
    std::string out;
    // Within the splash's time, so that it is still the scene.
    EXPECT_EQ(RunGame("--headless --frames 100 --seed 1 --data-dir " + dir.string(), out), 0);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(out.rfind("herocity: scene Splash, 100 frames, ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_TRUE(std::filesystem::exists(dir / "log.txt"));

    out.clear();
    EXPECT_EQ(RunGame("--headless --seconds 1 --data-dir " + dir.string(), out), 0);
    // Headless time advances in fixed steps of 1/60 s, so one second is exactly 60 frames however
    // fast the machine is.
    EXPECT_NE(out.find(", 60 frames, "), std::string::npos) << out;
    out.clear();
    EXPECT_EQ(RunGame("--headless --scene NoSuchScene --data-dir " + dir.string(), out), 1);
    // A refused option gives 2, apart from the 1 of a scene that cannot be loaded. Only the codes
    // matter here, so out is not cleared.
    EXPECT_EQ(RunGame("--frames x", out), 2);
    EXPECT_EQ(RunGame("--mode arcade", out), 2);
    std::filesystem::remove_all(dir);
}

TEST(Executable, AScriptAndSeedGiveTheSameTraceAndABadEventStopsTheRun) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("herocity-script-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the script is completely written
    // before the game starts.
    std::ofstream(dir / "walk.json") << R"([{"t": 0, "key": "w", "down": true},
        {"t": 1.5, "axis": "Horizontal", "value": -0.5},
        {"t": 2, "touch": 0, "phase": "down", "x": 200, "y": 600},
        {"t": 2.5, "touch": 0, "phase": "up", "x": 200, "y": 600}])";
    // Ends with the bare trace option so that each run can add its own file. The seed and the data
    // folder are shared, so the second run starts with whatever the first one stored and must
    // still give the same trace.
    const std::string run = "--headless --seconds 3 --seed 5 --mode mission --script " +
                            (dir / "walk.json").string() + " --data-dir " +
                            (dir / "data").string() + " --trace ";
    std::string out;
    ASSERT_EQ(RunGame(run + (dir / "a.jsonl").string(), out), 0) << out;
    ASSERT_EQ(RunGame(run + (dir / "b.jsonl").string(), out), 0) << out;
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string a = read(dir / "a.jsonl");
    // One trace line is written for each second of game time, so three seconds give three lines.
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 3) << a;
    // Stops before the hp value, so only the fields up to there are fixed. The splash scene has no
    // hero, hence null.
    EXPECT_EQ(a.rfind(R"({"t":1.0,"scene":"Splash","mode":"mission","hero":null,"hp":)", 0), 0u)
        << a;
    // Compares the files byte for byte, so any difference in numbers, order or formatting fails.
    EXPECT_EQ(a, read(dir / "b.jsonl"));

    // The first event is valid, so the error has to name index 1, counting from 0.
    std::ofstream(dir / "bad.json") << R"([{"t": 0, "key": "w", "down": true},
        {"t": 1, "touch": 0, "phase": "tap", "x": 1, "y": 1}])";
    std::string messages;
    // Error output is merged in, so the same text can show both that the message is there and that
    // the summary is not.
    EXPECT_EQ(RunGame("--headless --frames 10 --script " + (dir / "bad.json").string() +
                          " --data-dir " + (dir / "data").string(),
                      messages, true),
              1);
    EXPECT_NE(messages.find("bad.json: event 1 "), std::string::npos) << messages;
    EXPECT_NE(messages.find(R"(unknown phase "tap")"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("herocity: scene"), std::string::npos) << "no run, no summary";
    std::filesystem::remove_all(dir);
}

TEST(Executable, AScriptedKeyWalksTheHeroAsTheTraceShows) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("herocity-walk-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Both key changes at 2 s fall in the same frame, so the hero turns from forward to right
    // without a pause or a diagonal stretch.
    std::ofstream(dir / "walk.json") << R"([{"t": 0, "key": "w", "down": true},
        {"t": 2, "key": "w", "down": false}, {"t": 2, "key": "d", "down": true}])";
    for (const char* hero : {"brute", "brute-modular"}) {
        std::string out;
        ASSERT_EQ(
            RunGame("--headless --scene HeroTest --seconds 3 --seed 2 --hero " + std::string(hero) +
                        " --script " + (dir / "walk.json").string() + " --trace " +
                        (dir / "t.jsonl").string() + " --data-dir " + (dir / "data").string(),
                    out),
            0)
            << hero;
        std::ifstream in(dir / "t.jsonl");
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        // Both heroes write to the same trace file. Three lines in the second round also show that
        // a run replaces the old trace instead of adding to it.
        ASSERT_EQ(lines.size(), 3u) << hero;
        const auto at = [&](size_t i, const char* axis) {
            return lines[i]["hero"][axis].get<double>();
        };
        EXPECT_GT(at(1, "z"), at(0, "z") + 5) << hero << ": w walks forward";
        EXPECT_NEAR(at(1, "x"), 0, 0.01) << hero;
        EXPECT_GT(at(2, "x"), at(1, "x") + 5) << hero << ": then d walks right";
        EXPECT_NEAR(at(2, "y"), 0, 0.1) << hero << ": on the ground";
    }
    std::filesystem::remove_all(dir);
}

TEST(Executable, BadContentMetByTheFirstSceneStopsTheStartUp) {
    // The game manager loads the configuration asset when it wakes.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("herocity-bad-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "assets/scenes");
    std::ofstream(dir / "assets/scenes/S.json")
        << R"({"objects": [{"components": [{"type": "BaseMonoManager.GameManager"}]}]})";
    // The unknown key is what makes the configuration unacceptable.
    std::ofstream(dir / "assets/Manager.json") << R"({"bogusKey": 1})";
    std::string out;
    EXPECT_EQ(RunGame("--headless --frames 5 --scene S --assets " + (dir / "assets").string() +
                          " --data-dir " + (dir / "data").string(),
                      out),
              1);
    EXPECT_EQ(out, "");                                              // no summary line
    EXPECT_FALSE(std::filesystem::exists(dir / "data/prefs.json"));  // nothing stored
    std::filesystem::remove_all(dir);
}

TEST(Executable, ABadSoundInTheFirstSceneStopsTheStartUp) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("herocity-sound-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "assets/scenes");
    std::filesystem::create_directories(dir / "assets/sounds");
    // The temporary folder replaces the game's whole asset root, so the real configuration is
    // copied in and the sound is left as the only bad content.
    std::filesystem::copy_file(std::string(HEROCITY_ASSET_DIR) + "/Manager.json",
                               dir / "assets/Manager.json");
    // The clip "Sounds/Hum" is read from sounds/Hum.json: its name differs from the file in case
    // and lacks the extension.
    std::ofstream(dir / "assets/scenes/S.json") << R"({"objects": [{"name": "Radio",
        "components": [{"type": "AudioSource", "fields": {"clip": "Sounds/Hum"}}]}]})";
    const std::string run = "--headless --frames 5 --scene S --assets " +
                            (dir / "assets").string() + " --data-dir " + (dir / "data").string();
    std::ofstream(dir / "assets/sounds/Hum.json") << R"({"layers": [{"freq": 0}]})";
    std::string out;
    EXPECT_EQ(RunGame(run, out), 1);
    EXPECT_EQ(out, "");
    // Opening the file again truncates it, so only the frequency changes between the two runs. The
    // same command now succeeds, which shows that the first failure came from the sound and not
    // from the setup.
    std::ofstream(dir / "assets/sounds/Hum.json") << R"({"layers": [{"freq": 50}]})";
    EXPECT_EQ(RunGame(run, out), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
