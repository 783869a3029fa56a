/*
 * Takes sound recipes from JSON to samples and checks both ends: a bad recipe gives no clip and
 * one exact error line, a good one gives samples whose length, peak and brightness fit the recipe.
 * Small recipes are written to the test's asset folder or parsed straight from a string. The last
 * test switches to the game's own assets and measures the sounds its audio configuration names.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/sound_assets.h"
#include "platform/audio/synth.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/record_io.h"
#include "tests/audio/sound_measure.h"
#include "tests/engine/engine_fixture.h"

namespace audiotest {
namespace {

using engine::AudioClip;

class SoundRecipeTest : public enginetest::EngineTest {};

// The expected text holds the path of the faulty item inside the recipe, so a case fails if the
// right fault is reported at the wrong place.
struct BadRecipe {
    const char* what;
    const char* json;
    const char* expected;  // part of the one error line
};

TEST_F(SoundRecipeTest, BadRecipesAreReportedInOneLineNamingTheSoundAndTheItem) {
    // The two limits at the end are separate checks. In the first, the last of 4096 repeats starts
    // at 600 + 4095 x 600 = 2457600 s. In the second the fixed length of 1 s passes, but 4096
    // voices of 600 s make 2457600 s, and their releases of 0.01 s each add the other 41 s.
    const BadRecipe cases[] = {
        {"unknown oscillator", R"({"layers": [{"wave": "sinus"}]})", "at /layers/0/wave"},
        {"frequency out of range", R"({"layers": [{"wave": "sine"}, {"freq": 90000}]})",
         "at /layers/1/freq: 90000 is out of range 1..20000"},
        {"sustain out of range", R"({"layers": [{"envelope": {"sustain": 2}}]})",
         "at /layers/0/envelope/sustain"},
        {"filter cutoff", R"({"layers": [{"filter": {"type": "lowpass", "cutoff": 5}}]})",
         "at /layers/0/filter/cutoff"},
        {"bad note name", R"({"layers": [{"notes": [{"note": "H9"}]}]})",
         "at /layers/0/notes/0/note: \"H9\" is not a note name"},
        {"misspelt key", R"({"layers": [{"frq": 100}]})", "unknown field \"frq\""},
        {"no layers", R"({"layers": []})", "at /layers: a sound needs at least one layer"},
        {"loop without length", R"({"loop": true, "layers": [{}]})", "at /length"},
        {"not JSON", R"({"layers": [)", "sounds/Broken.json"},
        {"number beyond a double", R"({"layers": [{"gain": 1e999}]})",
         "at /layers/0/gain: malformed JSON"},
        // Values each in range that add up to hours of sound or of voices to render.
        {"hours long", R"({"layers": [{"start": 600, "repeat": 4096, "interval": 600}]})",
         "at /layers: the sound would last 2457600 s; at most 600 s"},
        {"hours of voices",
         R"({"length": 1, "loop": true, "layers": [{"duration": 600, "repeat": 4096}]})",
         "at /layers: its notes add up to 2457641 s of voices; at most 1200 s"},
    };
    // Each round overwrites the same file, so the loader has to read it afresh every time.
    for (const BadRecipe& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAsset("sounds/Broken.json", c.json);
        // A new capture for each case, so that the count of one line belongs to this recipe alone.
        engine::LogCapture log;
        EXPECT_EQ(engine::LoadSoundClip("Sounds/Broken"), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("sound \"Sounds/Broken\""), std::string::npos)
            << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.expected), std::string::npos) << log.Lines()[0];
    }
    engine::LogCapture log;
    EXPECT_EQ(engine::LoadSoundClip("Sounds/Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("sound \"Sounds/Nowhere\": cannot read")) << log.Lines()[0];
    EXPECT_TRUE(log.Contains("sounds/Nowhere.json"));
    // A name that climbs out of the sounds folder gives null, just as a missing sound does.
    EXPECT_EQ(engine::LoadSoundClip("../escape"), nullptr);
}

TEST_F(SoundRecipeTest, SynthesisIsDeterministicAndScaledToThePeak) {
    WriteAsset("sounds/Hit.json", R"({"peak": 0.5, "seed": 3, "layers": [
        {"wave": "white", "duration": 0.1, "filter": {"type": "lowpass", "cutoff": 800, "cutoffEnd": 200}},
        {"wave": "saw", "note": "A2", "freqEnd": 55, "duration": 0.2, "drive": 4, "bits": 6}]})");
    const auto a = engine::LoadSoundClip("Sounds/Hit");
    // The name without its folder leads to the same file. Equal samples show that the white noise
    // follows from the recipe and does not change from load to load.
    const auto b = engine::LoadSoundClip("Hit");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Samples(), b->Samples());
    const SoundMeasure m = Measure(a->Samples(), AudioClip::kSampleRate);
    // The finished mix is scaled to the recipe's peak, whatever drive and the sum of the layers
    // did to its level.
    EXPECT_NEAR(m.peak, 0.5f, 1e-4f);
    EXPECT_NEAR(m.seconds, 0.21f, 0.005f);  // the saw's gate plus its release
    EXPECT_GT(m.rms, 0.05f);
}

TEST_F(SoundRecipeTest, OscillatorsSoundAtTheirPitchAndSweepsMove) {
    // Goes from JSON text to samples without a file or a clip, so only the reader and the
    // synthesiser are tested.
    auto render = [](const char* json) {
        return engine::SynthesizeRecipe(
            engine::ReadSoundRecipe(nlohmann::json::parse(json), "test.json"));
    };
    const auto sine = render(R"({"layers": [{"wave": "sine", "freq": 440, "duration": 0.5}]})");
    // For a sine the brightness measure equals its frequency, so it can be compared with 440
    // directly.
    EXPECT_NEAR(Measure(sine, AudioClip::kSampleRate).brightness, 440.0f, 10.0f);
    const auto down = render(R"({"layers": [{"freq": 2000, "freqEnd": 100, "duration": 1}]})");
    const size_t quarter = down.size() / 4;
    const std::vector<float> first(down.begin(), down.begin() + long(quarter));
    // Leaves out the last 2000 samples, so that the release at the very end does not affect the
    // measure. A quarter of the sound must stay longer than that, or the range would be reversed.
    const std::vector<float> last(down.end() - long(quarter), down.end() - 2000);
    // The sweep falls twentyfold overall; a factor of 3 between the outer quarters leaves room for
    // the change within each.
    EXPECT_GT(Measure(first, AudioClip::kSampleRate).brightness,
              3 * Measure(last, AudioClip::kSampleRate).brightness);
    EXPECT_FLOAT_EQ(engine::NoteFrequency("A4"), 440.0f);
    // C4 lies nine semitones below A4: 440 x 2^(-9/12) = 261.63 Hz. Bb2 is one semitone above A2:
    // 110 x 2^(1/12) = 116.54 Hz.
    EXPECT_NEAR(engine::NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(engine::NoteFrequency("Bb2"), 116.54f, 0.01f);
    // Zero marks a name that is not a note.
    EXPECT_EQ(engine::NoteFrequency("X4"), 0.0f);
}

// Each sound the configuration names exists and sounds roughly like what it names.
TEST_F(SoundRecipeTest, EverySoundOfTheConfigurationIsSynthesisedAndSoundsLikeItsName) {
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    const nlohmann::json manager = engine::ReadAssetJson("Manager.json");
    struct Expect {
        const char* name;
        float maxSeconds;
        float minBrightness, maxBrightness;
    };
    // Rough limits for sounds with a clear character: a click is very short and bright, an
    // explosion longer and dull, at 600 Hz or less. Sounds not listed get only the general checks
    // in the loop below.
    const Expect shapes[] = {
        {"Sounds/Click", 0.05f, 2000, 20000},    {"Sounds/Explosion", 3.0f, 0, 600},
        {"Sounds/Footstep", 0.2f, 0, 1200},      {"Sounds/Coin", 0.6f, 1000, 8000},
        {"Sounds/Laser_Small", 0.4f, 800, 8000}, {"Sounds/Hulk_Punch", 0.4f, 0, 1500},
        {"Sounds/Gatling", 0.8f, 600, 8000},     {"Sounds/Tank_Fire", 2.0f, 0, 1000},
    };
    engine::LogCapture log;
    for (const auto& entry : manager["audioConFig"]["audioInfo"]) {
        // An entry may have no clip; turning its null into a string would throw.
        if (entry["audioClip"].is_null()) continue;
        const std::string name = entry["audioClip"];
        const auto clip = engine::LoadSoundClip(name);
        ASSERT_NE(clip, nullptr) << name;
        const SoundMeasure m = Measure(clip->Samples(), AudioClip::kSampleRate);
        std::printf("%-34s %6.3f s  peak %.2f  rms %.3f  brightness %6.0f Hz\n", name.c_str(),
                    m.seconds, m.peak, m.rms, m.brightness);
        // These bounds hold for every configured sound: audible, short of full scale and not
        // overlong.
        EXPECT_GT(m.rms, 0.02f) << name;
        EXPECT_LT(m.peak, 0.99f) << name;
        EXPECT_LT(m.seconds, 10.0f) << name;
        // The limits are matched by exact name, so a sound renamed in the configuration has to be
        // renamed in the table to keep them.
        for (const Expect& e : shapes) {
            if (name != e.name) continue;
            EXPECT_LE(m.seconds, e.maxSeconds) << name;
            EXPECT_GE(m.brightness, e.minBrightness) << name;
            EXPECT_LE(m.brightness, e.maxBrightness) << name;
        }
    }
    // Catches warnings too, even where a clip was still returned.
    EXPECT_TRUE(log.Lines().empty());
    const auto bed = engine::LoadSoundClip("Sounds/BG_City");
    EXPECT_TRUE(bed->Loopable());
    EXPECT_NEAR(bed->Length(), 8.0f, 0.001f);
    // The loop's seam: the last and first samples are close, so it does not click.
    EXPECT_LT(std::fabs(bed->Samples().back() - bed->Samples().front()), 0.1f);
}

}  // namespace
}  // namespace audiotest
