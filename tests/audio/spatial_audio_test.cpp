/*
 * Checks how distance and direction become the gain and pan of a voice. The rolloff curves are
 * tested alone first; after that, sources and listeners are placed in a world, a frame is stepped
 * so the service updates the mix, and the mix is read back without opening a device. The tests
 * also cover who hears: the latest active listener, else the main camera, else nobody, in which
 * case sounds play as 2D.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_listener.h"
#include "platform/audio/spatial_audio.h"
#include "platform/engine/log.h"
#include "tests/audio/audio_fixture.h"

namespace audiotest {
namespace {

using engine::AudioRolloff;

TEST(SpatialAudio, RolloffIsFullUpToMinAndSilentFromMax) {
    // Linear gain is (max - d) / (max - min): at 25 that is 20 / 40 = 0.5. Inverse gain is min /
    // d, shifted and scaled so that it is 1 at min and reaches 0 at max instead of only nearing
    // it.
    struct Case {
        AudioRolloff rolloff;
        float distance;
        float gain;
    };
    // min 5, max 45.
    const Case cases[] = {
        {AudioRolloff::Linear, 0, 1},     {AudioRolloff::Linear, 5, 1},
        {AudioRolloff::Linear, 25, 0.5f}, {AudioRolloff::Linear, 45, 0},
        {AudioRolloff::Linear, 900, 0},   {AudioRolloff::Inverse, 2, 1},
        {AudioRolloff::Inverse, 5, 1},    {AudioRolloff::Inverse, 10, 0.4375f},  // (1/2-1/9)/(8/9)
        {AudioRolloff::Inverse, 45, 0},   {AudioRolloff::Inverse, 1e9f, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::RolloffGain(c.rolloff, 5, 45, c.distance), c.gain, 1e-5f)
            << int(c.rolloff) << " at " << c.distance;
    for (AudioRolloff rolloff : {AudioRolloff::Linear, AudioRolloff::Inverse}) {
        float last = 1.0f;
        // Starts just beyond min, where the gain must already be below 1, and stops short of max,
        // where it becomes 0.
        for (float d = 5.5f; d < 45; d += 0.5f) {
            const float gain = engine::RolloffGain(rolloff, 5, 45, d);
            EXPECT_LT(gain, last) << "falls all the way, at " << d;
            EXPECT_GT(gain, 0.0f);
            last = gain;
        }
    }
    // Broken distances neither divide by zero nor leave a NaN in the mix.
    EXPECT_EQ(engine::RolloffGain(AudioRolloff::Inverse, 0, 0, 3), 0.0f);
    // With a min of 0, a listener exactly at the source still counts as within min and hears it in
    // full.
    EXPECT_EQ(engine::RolloffGain(AudioRolloff::Inverse, 0, 10, 0), 1.0f);
}

class SpatialTest : public AudioTest {
  protected:
    // With linear rolloff from 2 to 40 the gain is (40 - d) / 38, the source of the fractions in
    // the tests below. The clip loops, so the voice is still there to ask about after any number
    // of frames.
    engine::AudioSource* Loop(const char* name, glm::vec3 at, float blend = 1.0f) {
        engine::AudioSource* source = MakeSource(name, "Sounds/Short", true);
        source->spatialBlend = blend;
        source->minDistance = 2;
        source->maxDistance = 40;
        source->rolloff = AudioRolloff::Linear;
        source->Object().Transform().SetPosition(at);
        source->Play();
        return source;
    }
    engine::SceneObject* Ears(const char* name = "Camera") {
        engine::SceneObject* o = world().CreateObject(name);
        o->AddComponent<engine::AudioListener>();
        return o;
    }
    engine::SpatialMix Mix(const engine::AudioSource* source) {
        const auto mix = Audio().MixOf(*source);
        EXPECT_TRUE(mix.has_value());
        return mix.value_or(engine::SpatialMix{-1, -9});
    }
};

TEST_F(SpatialTest, DistanceTurnsDownAndSidePansAPositionalSound) {
    Ears();
    engine::AudioSource* right = Loop("Right", {10, 0, 0});
    engine::AudioSource* left = Loop("Left", {-21, 0, 0});
    engine::AudioSource* ahead = Loop("Ahead", {0, 0, 1});
    engine::AudioSource* far = Loop("Far", {0, 0, 60});
    Frames(1);
    // The ears are at the origin: 10 away gives 30 / 38, 21 away gives 19 / 38 = 0.5, 1 away is
    // within min, and 60 away is beyond max.
    EXPECT_NEAR(Mix(right).gain, 30.0f / 38.0f, 1e-5f);
    EXPECT_NEAR(Mix(right).pan, 1.0f, 1e-5f);
    EXPECT_NEAR(Mix(left).gain, 0.5f, 1e-5f);
    EXPECT_NEAR(Mix(left).pan, -1.0f, 1e-5f);
    EXPECT_NEAR(Mix(ahead).gain, 1.0f, 1e-5f);
    EXPECT_NEAR(Mix(ahead).pan, 0.0f, 1e-5f);
    EXPECT_EQ(Mix(far).gain, 0.0f);
    EXPECT_TRUE(far->IsPlaying()) << "out of earshot, a loop goes on unheard";

    // Half positional: half way between the 2D sound and the positional one.
    left->spatialBlend = 0.5f;
    Frames(1);
    // Half way from the 2D gain of 1 to the positional 0.5 is 0.75, and half way from the centre
    // to -1 is -0.5.
    EXPECT_NEAR(Mix(left).gain, 0.75f, 1e-5f);
    EXPECT_NEAR(Mix(left).pan, -0.5f, 1e-5f);
}

TEST_F(SpatialTest, TheListenersOwnRightAxisDecidesTheSide) {
    engine::SceneObject* ears = Ears();
    engine::AudioSource* east = Loop("East", {10, 0, 0});
    // Half a turn about the vertical axis points the listener's right along -x, so the same source
    // changes sides.
    ears->Transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    Frames(1);
    EXPECT_NEAR(Mix(east).pan, -1.0f, 1e-4f) << "turned round, east is on the left";
}

TEST_F(SpatialTest, ABlendOfZeroOrNoEarsPlaysAs2D) {
    // 300 is far beyond the max of 40, so a gain of 1 can only mean that distance was ignored.
    engine::AudioSource* flat = Loop("Flat", {300, 0, 0}, 0.0f);
    engine::AudioSource* far = Loop("Far", {300, 0, 0});
    Frames(1);  // no listener and no main camera: everything as today
    EXPECT_EQ(Audio().Ears(), nullptr);
    for (const engine::AudioSource* s : {flat, far}) {
        EXPECT_EQ(Mix(s).gain, 1.0f) << s->Object().Name();
        EXPECT_EQ(Mix(s).pan, 0.0f) << s->Object().Name();
    }
    engine::SceneObject* listener = Ears();
    Frames(1);
    EXPECT_EQ(Mix(flat).gain, 1.0f);
    EXPECT_EQ(Mix(flat).pan, 0.0f);
    EXPECT_EQ(Mix(far).gain, 0.0f);
    // An inactive listener does not count, and this world has no main camera to take its place.
    listener->SetActive(false);  // gone again: 2D again
    Frames(1);
    EXPECT_EQ(Mix(far).gain, 1.0f);
}

TEST_F(SpatialTest, WithoutAListenerTheMainCameraHearsAndTheLatestListenerWins) {
    engine::SceneObject* camera = world().CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->Transform().SetPosition({100, 0, 0});
    engine::AudioSource* car = Loop("Car", {90, 0, 0});
    Frames(1);
    EXPECT_EQ(Audio().Ears(), camera);
    // The camera at 100 is 10 away from the car at 90, which lies towards -x and so on its left.
    EXPECT_NEAR(Mix(car).gain, 30.0f / 38.0f, 1e-5f);
    EXPECT_NEAR(Mix(car).pan, -1.0f, 1e-5f);

    // Any listener takes precedence over the camera. The second one is then moved onto the car, so
    // full gain shows that it is the one heard from.
    engine::SceneObject* first = Ears("First");
    engine::SceneObject* second = Ears("Second");
    second->Transform().SetPosition({90, 0, 0});
    Frames(1);
    EXPECT_EQ(Audio().Ears(), second);
    EXPECT_EQ(Mix(car).gain, 1.0f);
    world().Destroy(second);
    Frames(2);  // destroyed at the end of the frame
    EXPECT_EQ(Audio().Ears(), first);
    EXPECT_EQ(Mix(car).gain, 0.0f) << "90 m from the first listener";
}

TEST_F(SpatialTest, AMovingListenerIsHeardFromWhereItIsNextFrame) {
    engine::SceneObject* ears = Ears();
    engine::AudioSource* heli = Loop("Heli", {0, 0, 30});
    Frames(1);
    // Read before the move, because Mix() reports the present state: 30 away gives 10 / 38, and 5
    // away gives 35 / 38 afterwards.
    const float before = Mix(heli).gain;
    ears->Transform().SetPosition({0, 0, 25});
    Frames(1);
    EXPECT_NEAR(before, 10.0f / 38.0f, 1e-5f);
    EXPECT_NEAR(Mix(heli).gain, 35.0f / 38.0f, 1e-5f);
    // A one-shot started now is placed at once, before the next frame.
    engine::AudioSource* blast = MakeSource("Blast");
    blast->spatialBlend = 1;
    blast->maxDistance = 10;
    blast->Object().Transform().SetPosition({0, 0, -200});
    blast->PlayOneShot(engine::Assets::Load<engine::AudioClip>("Sounds/Short"));
    // The blast is 225 from the ears and its max is 10. Without placement at the start it would
    // sound at full volume until the next frame.
    EXPECT_EQ(Mix(blast).gain, 0.0f);
}

TEST_F(SpatialTest, SoundsOutOfEarshotTakeNoHeadroomFromTheOnesHeard) {
    Ears();
    // All forty stand 100 or more away, beyond the max of 40, and so have a gain of 0. Counted at
    // full volume, they would make the mixer turn the near sound down.
    for (int i = 0; i < 40; ++i) Loop("Distant", {0, 0, 100.0f + float(i)});
    Loop("Near", {0, 0, 1});
    Frames(1);
    EXPECT_EQ(Audio().Headroom(), 1.0f);
}

TEST_F(SpatialTest, DistancesTheWrongWayRoundAreAContentError) {
    WriteAsset("scenes/Street.json", R"({"objects": [{"name": "Horn", "components": [
        {"type": "AudioSource", "fields": {"clip": "Sounds/Short", "spatialBlend": 1,
         "minDistance": 30, "maxDistance": 10}}]}]})");
    engine::LogCapture log;
    world().LoadSceneNow("Street");
    EXPECT_EQ(world().ContentErrorCount(), 1u);
    ASSERT_FALSE(log.Lines().empty());
    // The message names the object, the component and both values, enough to find the entry in the
    // scene file.
    EXPECT_TRUE(log.Contains("Horn: AudioSource: maxDistance 10 must be beyond minDistance 30"))
        << log.Lines()[0];
}

}  // namespace
}  // namespace audiotest
