/*
 * Follows sources from Play() or PlayOneShot() to the end of their voices, using the service's
 * history and voice count as evidence instead of sound. Time moves only through Frames(), at 60
 * frames a second, so the frame counts are chosen to fall just before or just after a clip or a
 * fade ends. The last test loads a scene to show that a broken clip is counted against it.
 */
#include <gtest/gtest.h>

#include "tests/audio/audio_fixture.h"

namespace audiotest {
namespace {

TEST_F(AudioTest, APlayLastsAsLongAsItsClipAndIsRecordedOnItsSource) {
    engine::AudioSource* source = MakeSource("Gun", "Sounds/Long");
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_EQ(Audio().History().size(), 1u);
    EXPECT_EQ(Audio().History()[0].source, "Gun");
    EXPECT_EQ(Audio().History()[0].clip, "Sounds/Long");
    EXPECT_FALSE(Audio().History()[0].oneShot);
    Frames(29);  // 0.483 s
    EXPECT_TRUE(source->IsPlaying());
    // 31 frames are 0.517 s, past the clip's 0.5 s.
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());

    source->pitch = 2.0f;  // twice as fast: half as long
    source->Play();
    // At double pitch the 0.5 s clip takes 0.25 s, which is 15 frames; the 16th is past its end.
    Frames(16);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, LoopsPlayUntilStoppedAndPlayRestartsTheClip) {
    engine::AudioSource* music = MakeSource("Music", "Sounds/Short", true);
    music->Play();
    // One second is ten rounds of the 0.1 s clip, so only looping can keep it playing.
    Frames(60);
    EXPECT_TRUE(music->IsPlaying());
    music->Play();  // restarts, does not stack
    EXPECT_EQ(Audio().VoiceCount(), 1u);
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(Audio().VoiceCount(), 0u);
}

TEST_F(AudioTest, OneShotsOverlapAndEndWithTheSourceOrTheirClip) {
    engine::AudioSource* source = MakeSource("Button");
    const auto shortClip = engine::Assets::Load<engine::AudioClip>("Sounds/Short");
    source->PlayOneShot(shortClip);
    source->PlayOneShot(shortClip, 0.5f);
    source->PlayOneShot(engine::AssetRef<engine::AudioClip>());  // no clip: nothing
    EXPECT_EQ(Audio().VoiceCount(), 2u);
    EXPECT_TRUE(Audio().History().back().oneShot);
    Frames(7);  // 0.117 s
    EXPECT_EQ(Audio().VoiceCount(), 0u);

    source->PlayOneShot(shortClip);
    source->Object().SetActive(false);  // a disabled source falls silent
    EXPECT_EQ(Audio().VoiceCount(), 0u);
    source->Object().SetActive(true);
    source->PlayOneShot(shortClip);
    world().Destroy(&source->Object());
    // Destruction takes effect at the end of the frame. One frame is far less than the 0.1 s clip,
    // so the voice ends because its source is gone, not because it ran out.
    Frames(1);
    EXPECT_EQ(Audio().VoiceCount(), 0u);
}

TEST_F(AudioTest, ACrossfadeFadesTheOldClipOutWhileTheNewOnePlays) {
    engine::AudioSource* music = MakeSource("Music", "Sounds/Short", true);
    music->crossfade = 0.5f;
    music->Play();
    EXPECT_EQ(Audio().VoiceCount(), 1u);  // nothing to fade from: starts at full volume
    music->clip.SetName("Sounds/Long");
    music->Play();
    EXPECT_EQ(Audio().VoiceCount(), 2u);
    EXPECT_TRUE(music->IsPlaying());
    // 0.25 s is half of the 0.5 s fade, so the old voice is still counted. It loops, so only the
    // fade can end it; 31 frames in all, 0.517 s, are enough.
    Frames(15);
    EXPECT_EQ(Audio().VoiceCount(), 2u);
    Frames(16);
    EXPECT_EQ(Audio().VoiceCount(), 1u);  // the first has faded out
}

TEST_F(AudioTest, ABadClipOnASourceIsAContentErrorOfItsScene) {
    // The wave name is not one the recipe reader accepts, so the clip fails when the scene asks
    // for it.
    WriteAsset("sounds/Bad.json", R"({"layers": [{"wave": "noise"}]})");
    WriteAsset("scenes/Street.json", R"({"objects": [{"name": "Radio", "components": [
        {"type": "AudioSource", "fields": {"clip": "Sounds/Bad", "playOnAwake": true}}]},
        {"name": "Horn", "components": [
        {"type": "AudioSource", "fields": {"clip": "Sounds/Short", "playOnAwake": true}}]}]})");
    engine::LogCapture log;
    world().LoadSceneNow("Street");
    EXPECT_EQ(world().ContentErrorCount(), 1u);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("sound \"Sounds/Bad\"")) << log.Lines()[0];
    EXPECT_EQ(Audio().VoiceCount(), 1u);  // the rest of the scene sounds
}

}  // namespace
}  // namespace audiotest
