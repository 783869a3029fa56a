/*
 * Checks the sound that really leaves the mixer: SDL's disk driver writes the output to a raw
 * file, which is read back as 16-bit stereo samples and measured. The order matters: the
 * environment is set before the device opens, the sources play while the test thread sleeps, and
 * the device closes before the file is read. The last test asks for a driver that does not exist
 * and checks the fallback.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "tests/audio/audio_fixture.h"

namespace audiotest {
namespace {

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv {
  public:
    // Keeps only the pointer to the name, so the name must outlive the guard; the string literals
    // used here do.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied because setenv() may invalidate what getenv() returned. The flag
        // tells a variable that was unset from one that was empty, so the destructor can restore
        // either.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// The base constructor has already written the test clips and emptied the cache, so from here on
// names resolve to the game's own sounds.
class DiskDriverTest : public AudioTest {
  protected:
    DiskDriverTest() { engine::SetAssetRoot(HEROCITY_ASSET_DIR); }
};

TEST_F(DiskDriverTest, TheMixedOutputIsNotSilentAndItsLoudestSampleIsNotClipped) {
    const std::string file = (Root() / "mix.raw").string();
    {
        // SDL reads both variables when the device opens. The guards live until after
        // CloseDevice(), then later tests get their old settings back.
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv out("SDL_DISKAUDIOFILE", file);
        ASSERT_TRUE(Audio().OpenDevice());
        EXPECT_STREQ(Audio().DriverName(), "disk");
        engine::AudioSource* music = MakeSource("Music", "Sounds/BG_City", true);
        music->volume = 0.2f;
        music->Play();
        engine::AudioSource* effects = MakeSource("Effects");
        for (const char* name : {"Sounds/Explosion", "Sounds/Gatling", "Sounds/Hulk_Punch"})
            effects->PlayOneShot(engine::Assets::Load<engine::AudioClip>(name));
        // The disk driver writes at the pace of a real device.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        Frames(1);
        Audio().CloseDevice();  // the file is complete once the device closes
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    // A stereo frame of 16-bit samples takes 4 bytes, so 44100 bytes are 11025 frames.
    ASSERT_GT(bytes.size(), 44100u);  // at least a quarter second of stereo frames
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
    const size_t count = bytes.size() / sizeof(int16_t);
    int loudest = 0;
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        loudest = std::max(loudest, std::abs(int(samples[i])));
        sum += double(samples[i]) * samples[i];
    }
    const double rms = std::sqrt(sum / double(count));
    // The RMS covers the whole file, so a single click in a silent output would not be enough.
    EXPECT_GT(rms, 300.0);
    EXPECT_GT(loudest, 3000);
    // 32767 is the largest 16-bit sample; a mix cut off at either end of the range would reach it.
    EXPECT_LT(loudest, 32767);
}

// A positional engine to the listener's right is heard in the right channel, the left one
// carrying only what the balance leaves it.
TEST_F(DiskDriverTest, APositionalSoundToTheRightIsLouderInTheRightChannel) {
    const std::string file = (Root() / "pan.raw").string();
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv out("SDL_DISKAUDIOFILE", file);
        ASSERT_TRUE(Audio().OpenDevice());
        world().CreateObject("Ears")->AddComponent<engine::AudioListener>();
        engine::AudioSource* engine = MakeSource("Engine", "Sounds/Engine_Car", true);
        engine->spatialBlend = 0.6f;  // pan 0.6: the left side at 40%
        engine->maxDistance = 100;
        // Placed before Play(), since nearly all of the output is written during the sleep, before
        // the one frame that follows.
        engine->Object().Transform().SetPosition({3, 0, 0});
        engine->Play();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        Frames(1);
        Audio().CloseDevice();
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(bytes.size(), 44100u);
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
    double left = 0, right = 0;
    // Samples alternate left and right; the bound on i + 1 drops a last sample without a partner.
    for (size_t i = 0; i + 1 < bytes.size() / sizeof(int16_t); i += 2) {
        left += std::abs(double(samples[i]));
        right += std::abs(double(samples[i + 1]));
    }
    ASSERT_GT(right, 0.0);
    // Distance turns both channels down alike, so it cancels out of the ratio and leaves 1 - 0.6 =
    // 0.4.
    EXPECT_NEAR(left / right, 0.4, 0.05);
}

TEST_F(DiskDriverTest, WithoutADeviceOneWarningAndTheDummyDriver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    engine::LogCapture log;
    ASSERT_TRUE(Audio().OpenDevice());
    EXPECT_STREQ(Audio().DriverName(), "dummy");
    // One line in all: the fallback warns once and logs nothing else.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warn), 1);
    engine::AudioSource* source = MakeSource("Gun", "Sounds/Click");
    source->Play();
    // Game code that waits for a sound sees the same state with or without a real device.
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
}  // namespace audiotest
