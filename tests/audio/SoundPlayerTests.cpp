// The sound players and their helpers: names, volumes, the master switch of the effects
// volume, the music's life from the settings to the mission, game speed and button clicks.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Scenario.h"
#include "audio/AudioHelpers.h"
#include "audio/MusicController.h"
#include "audio/SoundsController.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flight/FlightTestSupport.h"
#include "hud/NumberCounter.h"
#include "progress/PersistenGameData.h"

namespace sky::test
{
namespace
{
// The samples are all zero, so the tests can judge only the state of a source, never what is
// heard. The length is seconds times the clip's default frequency: 0.5 gives half a second of
// silence.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds = 1)
{
    ClipData d;
    d.samples.resize(static_cast<size_t>(seconds * d.frequency), 0);
    return AudioClip::Create(name, std::move(d));
}

// Each test gets an empty preferences folder of its own, a running audio system and a list of the
// errors logged so far. The folder name carries the process id, so test processes running side by
// side do not share saved volumes.
class SoundPlayers : public FlightTest
{
public:
    void SetUp() override
    {
        FlightTest::SetUp();
        m_Dir = std::filesystem::temp_directory_path() / ("skyward-sound-" + std::to_string(::getpid()));
        // Whatever an earlier test left here would make the next one look like a second run, with
        // "initialAudioSet" already stored.
        std::filesystem::remove_all(m_Dir);
        PlayerPrefs::Open(m_Dir.string());
        ASSERT_EQ(Audio::Init({}), "");
        // The sink holds `this`, so TearDown has to remove it before the fixture is destroyed.
        m_Log = Log::AddSink([this](LogLevel l, std::string_view s) {
            if (l == LogLevel::Error)
                errors.emplace_back(s);
        });
    }
    void TearDown() override
    {
        Log::RemoveSink(m_Log);
        FlightTest::TearDown();
        Audio::Shutdown();
        PlayerPrefs::Close();
        std::filesystem::remove_all(m_Dir);
        // These events are static and outlive the test. A handler left in them, such as the one
        // that fills the local `heard`, would be called by a later test with a dangling reference.
        SoundsController::OnVolumeUpdated.Clear();
        SoundsController::OnPlaneAudioMuted.Clear();
    }
    // Builds the object dormant, so that the sounds and the base volume are in place before Awaken
    // runs the player's start-up code. The source is added before the player, which picks it up as
    // m_AudioSource.
    template <class T> static T* Player(std::vector<SoundFile> sounds, float baseVolume = 1)
    {
        GameObject* g = World::CreateDormant(T::kTypeName, SceneManager::GetActiveScene());
        g->AddComponent<AudioSource>();
        T* p = g->AddComponent<T>();
        p->m_Sounds = std::move(sounds);
        p->m_BaseVolume = baseVolume;
        World::Awaken({g});
        return p;
    }
    std::vector<std::string> errors;

private:
    std::filesystem::path m_Dir;
    int m_Log = 0;
};
} // namespace

TEST_F(SoundPlayers, APlayerPlaysOneNamedClipAtATimeAndSaysWhichNamesItLacks)
{
    auto a = Clip("a"), b = Clip("b"), c = Clip("c");
    // The duplicate name is reported while the player awakens, before any sound is asked for, and
    // the later entry is ignored from then on.
    auto* p = Player<SoundsController>({{"One", a, false}, {"Two", b, true}, {"One", c, false}});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("two sounds are named \"One\""), std::string::npos) << errors[0];
    AudioSource* s = p->m_AudioSource.Get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->spatialBlend, 0) << "a flat sound";
    EXPECT_FALSE(s->playOnAwake);
    p->PlaySound("One");
    EXPECT_EQ(s->clip.Get(), a) << "the first of the two";
    EXPECT_FALSE(s->loop);
    EXPECT_TRUE(s->isPlaying());
    p->PlaySound("Two");
    EXPECT_EQ(s->clip.Get(), b);
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(p->GetClip("Two"), b);
    // An unknown name still ends the sound that was playing; it does not leave "Two" looping.
    p->PlaySound("Three");
    EXPECT_FALSE(s->isPlaying()) << "the old one stopped, nothing new";
    EXPECT_NE(errors.back().find("no sound named \"Three\""), std::string::npos);
    EXPECT_EQ(p->GetClip("Three"), nullptr);
}

TEST_F(SoundPlayers, AnEffectsVolumeOfZeroSilencesEverythingAndAnyOtherRestoresIt)
{
    auto* fx = Player<SoundsController>({}, 0.8f);
    auto* music = Player<MusicController>({{"Bg Music", Clip("bg"), true}});
    std::vector<float> heard;
    SoundsController::OnVolumeUpdated.Add(&heard, [&](float v) { heard.push_back(v); });
    SettingsData saved;
    saved.SoundVolume = 0;
    saved.MusicVolume = 0.6f;
    // One event feeds both players. The zero goes to the listener, which scales every source, so
    // the music is inaudible although its own source keeps playing at 0.6.
    PersistenGameData::SettingsDataLoaded.Invoke(saved);
    EXPECT_EQ(AudioListener::volume(), 0) << "music included";
    EXPECT_NEAR(music->m_AudioSource->volume, 0.6f, 1e-6);
    EXPECT_TRUE(music->m_AudioSource->isPlaying());
    // Any value above zero puts the listener back to 1, and the effects source gets 0.1 * 0.8 =
    // 0.08.
    fx->ValueUpdated(0.1f);
    EXPECT_EQ(AudioListener::volume(), 1);
    EXPECT_NEAR(fx->m_AudioSource->volume, 0.08f, 1e-6);
    EXPECT_NEAR(music->m_AudioSource->volume, 0.6f, 1e-6) << "the music at its own volume";
    // Subscribers are given the product with the base volume, not the setting itself: first 0,
    // then 0.08 rather than 0.1.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(heard[0], 0);
    EXPECT_FLOAT_EQ(heard[1], 0.08f);
}

TEST_F(SoundPlayers, TheMusicStartsWhenTheSettingsLoadAndStopsWhenAMissionIsSetUp)
{
    auto bg = Clip("bg"), win = Clip("win");
    auto* music = Player<MusicController>({{"Bg Music", bg, true}, {"Win Sound", win, false}}, 0.8f);
    SettingsData saved;
    saved.MusicVolume = 0.5f;
    // The source ends up at 0.5 * 0.8 = 0.4, saved volume times base volume.
    PersistenGameData::SettingsDataLoaded.Invoke(saved);
    AudioSource* s = music->m_AudioSource.Get();
    EXPECT_EQ(s->clip.Get(), bg);
    EXPECT_TRUE(s->loop);
    EXPECT_NEAR(s->volume, 0.4f, 1e-6);
    MusicController::MissionSetupDone.Invoke();
    EXPECT_FALSE(s->isPlaying());
    music->PlayWinSound();
    EXPECT_EQ(s->clip.Get(), win);
    EXPECT_TRUE(s->ignoreListenerPause) << "jingles play over a frozen failure screen";
    // Deactivating the player has to unsubscribe it, because the static event would otherwise keep
    // a handler to an object that may be gone.
    music->gameObject()->SetActive(false);
    EXPECT_FALSE(MusicController::MissionSetupDone.HasSubscribers());
}

TEST_F(SoundPlayers, ASecondEffectsPlayerRemovesItself)
{
    auto* first = Player<SoundsController>({});
    // The second player finds Instance taken and marks its own object for destruction. The first
    // stays in charge.
    auto* second = Player<SoundsController>({});
    EXPECT_EQ(SoundsController::Instance.Get(), first);
    EXPECT_TRUE(second->gameObject()->IsDestroying());
}

TEST_F(SoundPlayers, TheFirstRunStoresTheDefaultVolumesOnce)
{
    EXPECT_FALSE(PlayerPrefs::HasKey("initialAudioSet"));
    Player<SoundsController>({});
    EXPECT_EQ(PlayerPrefs::GetInt("initialAudioSet"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 0.75f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.5f);
    PlayerPrefs::SetFloat("SoundVolume", 0);
    // The first player has to go, or the next one would remove itself as a duplicate. The
    // preferences stay open across the clear, so the new player finds "initialAudioSet" and leaves
    // the 0 alone instead of storing 0.75 again.
    World::Clear();
    Player<SoundsController>({});
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 0) << "a saved choice stays";
}

TEST_F(SoundPlayers, IgnoreTimescaleAudioKeepsThePitchAgainstGameSpeed)
{
    GameObject* g = GameObject::Create("Booster");
    AudioSource* s = g->AddComponent<AudioSource>();
    s->pitch = 1.2f;
    g->AddComponent<IgnoreTimescaleAudio>();
    // The pitch is divided by the time scale: 1.2 / 3 = 0.4.
    Time::SetTimeScale(3);
    Steps(1);
    EXPECT_NEAR(s->pitch, 0.4f, 1e-6) << "a third of its pitch; the game speed makes up the rest";
    // Dividing by a time scale of 0 has no usable result, so the last pitch is kept.
    Time::SetTimeScale(0);
    Steps(1);
    EXPECT_NEAR(s->pitch, 0.4f, 1e-6) << "left as it was at time scale 0";
    Time::SetTimeScale(1);
    // At time scale 1 the pitch would be 1.2 / 1 = 1.2 again, so a value still at 0.4 shows that
    // the muted source was skipped.
    s->mute = true;
    Steps(1);
    EXPECT_NEAR(s->pitch, 0.4f, 1e-6) << "a muted source is left alone";
}

TEST_F(SoundPlayers, VolumeCopyFollowsTheEffectsVolume)
{
    auto* fx = Player<SoundsController>({}, 0.5f);
    // Set before the copy exists, so the 0.6 * 0.5 = 0.3 expected below cannot have come from a
    // change event; the copy has to read the current volume when it becomes active.
    fx->ValueUpdated(0.6f);
    GameObject* g = GameObject::Create("Beeper");
    g->SetActive(false);
    AudioSource* s = g->AddComponent<AudioSource>();
    g->AddComponent<VolumeCopy>();
    g->SetActive(true);
    EXPECT_NEAR(s->volume, 0.3f, 1e-6) << "takes the volume already set";
    fx->ValueUpdated(1);
    EXPECT_NEAR(s->volume, 0.5f, 1e-6);
}

TEST_F(SoundPlayers, EveryButtonBelowForceAllButtonsClicks)
{
    auto* fx = Player<SoundsController>({{"ButtonBasicSound", Clip("click", 0.1f), false}});
    GameObject* panel = GameObject::Create("Panel");
    GameObject* b1 = GameObject::Create("Play");
    b1->transform()->SetParent(panel->transform());
    Button* play = b1->AddComponent<Button>();
    GameObject* b2 = GameObject::Create("Hidden");
    b2->transform()->SetParent(panel->transform());
    b2->SetActive(false);
    Button* hidden = b2->AddComponent<Button>();
    // Added after both buttons are in place. The step that follows lets it start and attach the
    // click to the active buttons below it.
    panel->AddComponent<ForceAllButtons>();
    Steps(1);
    // The hidden button has to be pressed first: after a click from "Play" the source would be
    // playing anyway and the check would prove nothing.
    hidden->onClick.Invoke();
    EXPECT_FALSE(fx->m_AudioSource->isPlaying()) << "inactive at start: no click sound";
    play->onClick.Invoke();
    EXPECT_EQ(fx->CurrentSound(), "ButtonBasicSound");
    EXPECT_TRUE(fx->m_AudioSource->isPlaying());
}
} // namespace sky::test

namespace sky::test
{
// The gameplay scene as a plain start opens it: the menu music plays at the saved volume and
// the menus' buttons click.
TEST_F(SoundPlayers, TheMenusPlayTheirMusicAndTheirButtonsClick)
{
    // The UI has to be up before the scene brings in its menus.
    UI::Init();
    ASSERT_TRUE(SceneManager::LoadSceneNow(kMissionScene).IsOk());
    Steps(3);
    MusicController* music = MusicController::Instance.Get();
    SoundsController* fx = SoundsController::Instance.Get();
    ASSERT_TRUE(music && fx);
    EXPECT_EQ(music->CurrentSound(), "Bg Music");
    EXPECT_TRUE(music->m_AudioSource->isPlaying());
    EXPECT_NEAR(music->m_AudioSource->volume, music->m_BaseVolume * SoundsController::kFirstRunMusicVolume, 1e-5)
        << "a first run's music volume";
    // Silence before the press shows that the click checked below comes from the button.
    EXPECT_FALSE(fx->m_AudioSource->isPlaying());
    EXPECT_TRUE(UI::Press("PlayButton"));
    Steps(1);
    EXPECT_EQ(fx->CurrentSound(), "ButtonBasicSound");
    EXPECT_TRUE(fx->m_AudioSource->isPlaying());
    // The world is cleared first, so the scene's buttons and texts are gone before the UI is shut
    // down.
    World::Clear();
    UI::Shutdown();
}
} // namespace sky::test

namespace sky::test
{
TEST_F(SoundPlayers, TheCoinCountUpTicksUntilTheCountEnds)
{
    UI::Init();
    // The clip lasts half a second but loops, so it would tick for ever by itself. Silence after
    // 1.5 s in all can only mean that the end of the count stopped it.
    auto* fx = Player<SoundsController>({{"CoinsCounter", Clip("ticks", 0.5f), true}});
    GameObject* label = GameObject::Create("Amount");
    label->AddComponent<Text>();
    NumberCounter* counter = label->AddComponent<NumberCounter>();
    fx->PlaySound("CoinsCounter");
    counter->SetValue(250);
    Seconds(0.5f);
    EXPECT_TRUE(fx->m_AudioSource->isPlaying()) << "ticking while it counts";
    Seconds(1.0f);
    EXPECT_FALSE(counter->Counting());
    EXPECT_FALSE(fx->m_AudioSource->isPlaying()) << "and not a tick after";
    World::Clear();
    UI::Shutdown();
}
} // namespace sky::test
