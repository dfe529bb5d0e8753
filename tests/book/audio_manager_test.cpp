/*
 * Tests the sound player that outlives scene changes and the pool of reusable audio objects. The
 * player tests enter a scene through player_in, whose builder adds a player; the reference
 * returned is whichever one AudioManager::instance then holds, so after a second call it may be
 * the earlier player. Sound moves on only as frames are stepped, which lets fades and switch-offs
 * be checked against exact spans of simulated time.
 */
#include "book/audio_manager.h"

#include "book/audio_pooler.h"
#include "book/screen_kit.h"
#include "book_fixture.h"
#include "engine/core/object.h"

namespace {

class AudioManagerTest : public BookTest {
protected:
    // The persistent player as the screens make it, in a scene of the given name.
    AudioManager& player_in(const std::string& scene_name)
    {
        eng().register_scene(scene_name, [](engine::Scene&) { add_sound_player(); });
        eng().load_scene(scene_name);
        frames(2);
        return *AudioManager::instance;
    }
    engine::AudioSource& music() { return *AudioManager::instance->musicAudio; }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
    // number loses none: 0.25 s gives 15 frames.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(AudioManagerTest, StartsTheMusicOnItsFirstFrameOnlyInTheMenu)
{
    struct Case {
        const char* scene;
        bool playing;
    } cases[] = {{"start", true}, {"Elsewhere", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The player from the previous case would survive the load and win over the new one, so it
        // is destroyed and given a frame to go.
        if (AudioManager::instance)
            engine::destroy(AudioManager::instance->object());
        frames(1);
        AudioManager& p = player_in(c.scene);
        EXPECT_EQ(p.musicAudio->is_playing(), c.playing);
        if (c.playing) {
            EXPECT_FLOAT_EQ(p.musicAudio->volume(), 0.6f);
        }
    }
}

TEST_F(AudioManagerTest, TheNewestEffectWinsAndAnUnknownNameFailsWithoutPlaying)
{
    AudioManager& p = player_in("Elsewhere");
    p.PlaySoundEffect("Transition", 1);
    p.PlaySoundEffect("Click", 1.5f);
    EXPECT_EQ(last_effect(), "Click");
    EXPECT_TRUE(p.audio->is_playing());
    EXPECT_FLOAT_EQ(p.audio->pitch(), 1.5f);
    EXPECT_THROW(p.PlaySoundEffect("click", 1), std::logic_error);
    // A further entry under "Msg" makes that lookup throw too. Neither failure touches the source,
    // which still holds "Click" at pitch 1.5.
    p.clips.push_back({"Msg", p.clips[0].clip});
    EXPECT_THROW(p.PlaySoundEffect("Msg", 2), std::logic_error);
    EXPECT_EQ(last_effect(), "Click");
    EXPECT_FLOAT_EQ(p.audio->pitch(), 1.5f);
    p.PlaySoundEffect("NavBtn", 1);
    EXPECT_EQ(last_effect(), "NavBtn");
}

TEST_F(AudioManagerTest, ASecondPlayerArrivingWithASceneRemovesItself)
{
    AudioManager& first = player_in("start");
    seconds(1);
    const double position = first.musicAudio->time();
    AudioManager& again = player_in("Another");
    EXPECT_EQ(&again, &first);
    EXPECT_GT(first.musicAudio->time(), position);
    // The scene held nothing but the newcomer, so zero roots means it is gone and the survivor is
    // not counted here.
    EXPECT_EQ(eng().active_scene().root_count(), 0u);
}

TEST_F(AudioManagerTest, MusicFadesAtOneUnitPerSecondAndPlayMusicDoesNotCancelTheFade)
{
    AudioManager& p = player_in("start");
    p.FadeMusic();
    // From 0.6, 0.3 s at one unit per second leaves 0.3.
    seconds(0.3);
    EXPECT_NEAR(music().volume(), 0.3f, 0.03f);
    p.PlayMusic();
    EXPECT_FLOAT_EQ(music().volume(), 0.6f);
    EXPECT_TRUE(music().is_playing());
    // The volume was put back to 0.6 with the fade still running, so 0.7 s is enough to reach zero
    // and stop.
    seconds(0.7);
    EXPECT_FALSE(music().is_playing());
    EXPECT_FLOAT_EQ(music().volume(), 0);
}

TEST_F(AudioManagerTest, FadingAtZeroStopsAtOnceAndTwoFadesGoTwiceAsFast)
{
    AudioManager& p = player_in("start");
    p.FadeMusic();
    p.FadeMusic();
    // Both fades lower the same volume: 0.6 - 2 * 0.2 = 0.2, and the next 0.2 s would pass zero.
    seconds(0.2);
    EXPECT_NEAR(music().volume(), 0.2f, 0.04f);
    seconds(0.2);
    EXPECT_FALSE(music().is_playing());
    p.PlayMusic();
    music().set_volume(0);
    // No frame runs between this call and the check, so the stop has to happen inside FadeMusic
    // itself.
    p.FadeMusic();
    EXPECT_FALSE(music().is_playing());
}

TEST_F(AudioManagerTest, ThePoolerMakesThirtyFivePlayersAndReusesThemInTurn)
{
    engine::Template* t = eng().load_template(kPooledAudioTemplate);
    if (!t) {
        register_book_scenes(eng());
        t = eng().load_template(kPooledAudioTemplate);
    }
    engine::Object& o = engine::create_object("pool");
    // Kept inactive until audioObj is set, so the pool does not wake without its template.
    o.set_active(false);
    AudioPooler& pool = o.add_component<AudioPooler>();
    pool.audioObj = t;
    o.set_active(true);
    frames(1);
    EXPECT_EQ(AudioPooler::instance.get(), &pool);
    EXPECT_EQ(o.child_count(), 35u);
    for (int i = 0; i < 35; ++i)
        EXPECT_FALSE(pool.entry(i)->active_self());
    for (int i = 0; i < 35; ++i)
        pool.PlayOneAudio();
    // The 35th play uses entry 34 and wraps the index back to 0.
    EXPECT_EQ(pool.next_index(), 0);
    EXPECT_TRUE(pool.entry(34)->active_self());
    seconds(0.3);
    pool.PlayOneAudio();
    EXPECT_EQ(pool.next_index(), 1);
    // Entry 0 is now 0.55 s past its first play but only 0.25 s into its second.
    seconds(0.25);
    EXPECT_FALSE(pool.entry(0)->active_self()) << "the first tick's switch-off ends the reused entry";
    EXPECT_FALSE(pool.entry(34)->active_self());
}

} // namespace
