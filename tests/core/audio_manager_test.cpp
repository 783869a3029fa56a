/*
 * Exercises the audio manager in a stepped world and reads the results back from the audio
 * service's play history, the sources' volumes and the manager's child objects. The fixture makes
 * the manager first, which already builds three fixed sources and starts the music. Buttons and
 * effects without a channel then share fixed sources, while an effect accepted on a channel gets a
 * child source of its own for half a second. Two tests destroy that manager and make another, to
 * see settings that count at creation.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/audio_manager.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/register_audio_components.h"
#include "platform/engine/assets.h"
#include "tests/core/core_fixture.h"

namespace coretest {
namespace {

using BaseMonoManager::AudioManager;

class AudioManagerTest : public CoreTest {
  protected:
    // CoreTest ends its own set-up by pointing the asset root back at the test assets, so the real
    // folder is set again here. Both calls come before Instance(), which builds the sources and
    // starts the music at once.
    AudioManagerTest() {
        engine::RegisterAudioComponents(engine::Registry::Global());
        engine::SetAssetRoot(HEROCITY_ASSET_DIR);  // the shipped recipes
        manager_ = AudioManager::Instance();
    }

    engine::AudioService& Audio() { return engine::AudioService::Of(world()); }
    /// Limited-effect sources now under the manager.
    int LimitedSources() const {
        int n = 0;
        for (engine::Transform* child : manager_->Transform().Children())
            n += child->Object().Name().rfind("EquireMent_", 0) == 0 ? 1 : 0;
        return n;
    }
    /// Plays of the soldier-attack sound since start-up.
    size_t Plays(const std::string& clip) const {
        // Counts the records of whichever clip is named, on any source. The history runs on
        // through a test, so the channel cases subtract an earlier count.
        size_t n = 0;
        for (const auto& record :
             engine::AudioService::Of(const_cast<AudioManagerTest*>(this)->world()).History())
            n += record.clip == clip ? 1 : 0;
        return n;
    }

    AudioManager* manager_ = nullptr;
};

TEST_F(AudioManagerTest, CreationMakesThreeSourcesAndStartsTheMusic) {
    ASSERT_NE(manager_, nullptr);
    EXPECT_TRUE(manager_->Object().IsPersistent());
    ASSERT_NE(world().Find("BaseMonoManager.AudioManager/BgSource"), nullptr);
    ASSERT_NE(world().Find("BaseMonoManager.AudioManager/BtnSouces"), nullptr);
    ASSERT_NE(world().Find("BaseMonoManager.AudioManager/EffectSouces"), nullptr);
    EXPECT_TRUE(manager_->BgSource()->loop);
    EXPECT_TRUE(manager_->BgSource()->IsPlaying());
    EXPECT_FLOAT_EQ(manager_->BgSource()->volume, 0.2f);
    EXPECT_EQ(manager_->BgSource()->clip.Name(), "Sounds/BG_City");
    EXPECT_FALSE(manager_->BtnSource()->IsPlaying());
    EXPECT_FALSE(manager_->EffectSource()->IsPlaying());
    EXPECT_EQ(manager_->GetAudio(SoundType::BTN01).Name(), "Sounds/Click");
}

TEST_F(AudioManagerTest, ChannelsLimitHowManyEffectsPlayAtOnceOverTime) {
    struct Case {
        int channel;
        int calls;
        int played;
    };
    // The played figure is the channel's full limit, even for channel 0 where all 4 calls succeed,
    // because the extra call after 29 frames must be refused too. Channel 7 takes nothing at all.
    const Case cases[] = {{2, 5, 4}, {5, 6, 5}, {7, 3, 0}, {0, 4, 4}, {-1, 5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("channel " + std::to_string(c.channel));
        const size_t before = Plays("Sounds/Soldier_Fire");
        for (int i = 0; i < c.calls; ++i)
            manager_->AudioPlayerEffect(SoundType::普通敌人攻击, c.channel);
        EXPECT_EQ(Plays("Sounds/Soldier_Fire") - before, size_t(c.played));
        EXPECT_EQ(LimitedSources(), c.played);
        // The counter rests at 1, not 0: four held sounds on channel 2 make it 5, and their
        // release brings it back to 1.
        EXPECT_EQ(manager_->auList[c.channel], 1 + c.played);
        Frames(29);  // 0.483 s: all still held
        manager_->AudioPlayerEffect(SoundType::普通敌人攻击, c.channel);
        EXPECT_EQ(Plays("Sounds/Soldier_Fire") - before, size_t(c.played));
        Frames(2);  // past 0.5 s: released and destroyed
        EXPECT_EQ(LimitedSources(), 0);
        EXPECT_EQ(manager_->auList[c.channel], 1);
    }
    // Freed channels take sounds again, each on its own short-lived quiet source.
    manager_->AudioPlayerEffect(SoundType::加特林, 2);
    manager_->AudioPlayerEffect(SoundType::飞弹爆炸, 5);
    EXPECT_EQ(LimitedSources(), 2);
    EXPECT_NE(world().Find("BaseMonoManager.AudioManager/EquireMent_3"), nullptr);
    EXPECT_NE(world().Find("BaseMonoManager.AudioManager/EquireMent_4"), nullptr);
    std::vector<engine::AudioSource*> sources;
    manager_->Object().GetComponentsInChildren(sources);
    // Indexes 0 to 2 are the fixed sources, so 3 and 4 are the new ones. 飞弹爆炸 gets 0.1 here on
    // channel 5 but 0.2 on channel 1 in the muting test, so the level does not hang on the sound
    // alone.
    EXPECT_FLOAT_EQ(sources[3]->volume, 0.2f);
    EXPECT_FLOAT_EQ(sources[4]->volume, 0.1f);
    EXPECT_FALSE(sources[3]->loop);
}

TEST_F(AudioManagerTest, ButtonsAndSharedEffectsOverlapOnTheirSources) {
    manager_->PlayBtnAudio(SoundType::BTN01);
    manager_->PlayBtnAudio(SoundType::BTN01);
    manager_->AudioPlayerEffect(SoundType::获得金币);
    manager_->AudioPlayerEffect(SoundType::获得金币);
    EXPECT_EQ(Plays("Sounds/Click"), 2u);
    EXPECT_EQ(Plays("Sounds/Coin"), 2u);
    EXPECT_TRUE(manager_->BtnSource()->IsPlaying());
    EXPECT_EQ(Audio().History().back().source, "EffectSouces");

    // A sound type without an entry in the table is an empty sound.
    auto& table = Vars().audioConFig.audioInfo;
    // Edits the shared configuration, which CoreTest's destructor puts back. The manager already
    // exists here, so GetAudio has to see a change made after creation.
    table.erase(std::remove_if(table.begin(), table.end(),
                               [](const auto& e) { return e.audioType == SoundType::DIE; }),
                table.end());
    const size_t plays = Audio().PlayCount();
    EXPECT_TRUE(manager_->GetAudio(SoundType::DIE).Empty());
    manager_->AudioPlayerEffect(SoundType::DIE);
    manager_->AudioPlayerEffect(SoundType::DIE, 1);
    EXPECT_EQ(Audio().PlayCount(), plays);
}

TEST_F(AudioManagerTest, MutingSilencesTheFixedSourcesButNotLimitedEffects) {
    manager_->AudioMute(0);
    EXPECT_FLOAT_EQ(manager_->BgSource()->volume, 0.0f);
    EXPECT_FLOAT_EQ(manager_->BtnSource()->volume, 0.0f);
    EXPECT_FLOAT_EQ(manager_->EffectSource()->volume, 0.0f);
    manager_->PlayBgAudio(SoundType::BG);  // a hero starting restarts the music: still silent
    EXPECT_FLOAT_EQ(manager_->BgSource()->volume, 0.0f);
    EXPECT_TRUE(manager_->BgSource()->IsPlaying());
    manager_->AudioPlayerEffect(SoundType::飞弹爆炸, 1);
    std::vector<engine::AudioSource*> sources;
    manager_->Object().GetComponentsInChildren(sources);
    EXPECT_FLOAT_EQ(sources.back()->volume, 0.2f);
    manager_->AudioMute(1);
    // Unmuting sets full volume rather than the music's usual 0.2, which returns with the next
    // PlayBgAudio.
    EXPECT_FLOAT_EQ(manager_->BgSource()->volume, 1.0f);
    manager_->PlayBgAudio(SoundType::BG);
    EXPECT_FLOAT_EQ(manager_->BgSource()->volume, 0.2f);
}

TEST_F(AudioManagerTest, TheSettingsMuteHoldsFromCreation) {
    // Destroy takes effect at the end of a frame. Without the step, Instance() could still find
    // the old manager, made before isMute was set.
    world().Destroy(&manager_->Object());
    Frames(1);
    Vars().gameConfig.isMute = true;
    AudioManager* muted = AudioManager::Instance();
    ASSERT_NE(muted, nullptr);
    EXPECT_FLOAT_EQ(muted->BgSource()->volume, 0.0f);
    EXPECT_TRUE(muted->BgSource()->IsPlaying());
}

TEST_F(AudioManagerTest, ASoundOfTheTableThatCannotBeMadeIsAContentError) {
    world().Destroy(&manager_->Object());
    Frames(1);
    Vars().audioConFig.audioInfo[2].audioClip.SetName("Sounds/Nope");
    // Capture starts before Instance() because the sounds are loaded during creation. One bad
    // entry gives one error and still yields a manager.
    engine::LogCapture log;
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_EQ(world().ContentErrorCount(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("sound \"Sounds/Nope\": cannot read"));
}

}  // namespace
}  // namespace coretest
