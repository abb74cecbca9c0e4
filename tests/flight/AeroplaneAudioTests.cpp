// The aircraft's sound: the rules for engine and wind, the crash and the splash, muting and
// unmuting, and the engine clip each kind of aircraft gets.
#include <filesystem>

#include "audio/SoundsController.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "flight/AeroplaneAudio.h"
#include "flight/AiAeroplaneController.h"
#include "flight/EngineBlownController.h"
#include "flight/FlightTestSupport.h"

namespace sky::test
{
namespace
{
// Checks the aircraft's sound in two ways: the volume and pitch rules are called directly with
// numbers, and live aircraft are built in a test world and their audio sources read back. The
// fixture starts audio, wakes an effects player that holds the break-up and splash clips, and
// hands each new aircraft a sound setting. A test then sets power, speed or a crash state by hand
// and runs a step or an update, because source volumes and pitches are worked out there and not
// when the fields change. Crashes and muting travel through static events, so what one test
// subscribes has to be gone before the next.
std::shared_ptr<AudioClip> Clip(const char* name)
{
    ClipData d;
    // Silent samples give the clip a length, so the isPlaying checks have something to play
    // without any sound file.
    d.samples.resize(48000, 0);
    return AudioClip::Create(name, std::move(d));
}

class AircraftSound : public FlightTest
{
public:
    void SetUp() override
    {
        FlightTest::SetUp();
        ASSERT_EQ(Audio::Init({}), "");
        // The effects object is created dormant so that its source and sound list are complete
        // before anything on it awakes.
        GameObject* fx = World::CreateDormant("Effects", SceneManager::GetActiveScene());
        fx->AddComponent<AudioSource>();
        effects = fx->AddComponent<SoundsController>();
        effects->m_Sounds = {{"DestroySound", destroy, false}, {"WaterCrashSound", splash, false}};
        World::Awaken({fx});
        // The same 0.75 is given to the aircraft in Aircraft(), so the crash volume expected below
        // is 0.75 from either side.
        effects->ValueUpdated(0.75f);
    }
    void TearDown() override
    {
        // The base tear-down runs first, while audio is still up. The two static events are
        // cleared last, so that no subscriber of this test is called in the next one.
        FlightTest::TearDown();
        Audio::Shutdown();
        SoundsController::OnVolumeUpdated.Clear();
        SoundsController::OnPlaneAudioMuted.Clear();
    }
    AeroplaneAudio* Aircraft()
    {
        AeroplaneController* ac = MakeAircraft();
        // A maximum of 40 keeps the ratios simple: power 20 is half and 10 a quarter.
        ac->m_MaxEnginePower = 40;
        AeroplaneAudio* a = ac->gameObject()->AddComponent<AeroplaneAudio>();
        // The volume is handed over directly, so the aircraft does not depend on having heard the
        // effects player's earlier update.
        a->OnVolumeUpdated(0.75f);
        return a;
    }
    // Member initialisers run when the fixture is constructed, so both clips exist before SetUp,
    // and so before Audio::Init.
    std::shared_ptr<AudioClip> destroy = Clip("destroy"), splash = Clip("splash");
    SoundsController* effects = nullptr;
};
} // namespace

// The player's engine is on or off: power 2 of 40 already gives 1, and a sound setting of 0 gives
// 0. A computer's engine divides the power ratio by the master volume, so 10 / 40 / 0.5 = 0.5.
// Pitch runs from low to high with the held power ratio and then adds speed times a factor: 2 +
// 100 * 0.002 = 2.2. Without a maximum power the pitch stays at its low end.
TEST(AeroplaneAudioRules, EngineAndWindFollowThrottleAndSpeed)
{
    struct Case
    {
        const char* what;
        // The value is computed while the table is built, so the loop below has nothing left to do
        // but compare.
        float value, expected;
    };
    // clang-format off
    const Case cases[] = {
        {"player, throttle 0: silent",               AeroplaneAudio::PlayerEngineVolume(0, 40, 0.75f), 0},
        {"player, reverse throttle: silent",         AeroplaneAudio::PlayerEngineVolume(-8, 40, 0.75f), 0},
        {"player, a little throttle: full",          AeroplaneAudio::PlayerEngineVolume(2, 40, 0.75f), 1},
        {"player, full throttle: full",              AeroplaneAudio::PlayerEngineVolume(40, 40, 0.75f), 1},
        {"player, sound setting 0: silent",          AeroplaneAudio::PlayerEngineVolume(40, 40, 0), 0},
        {"computer, half throttle, master 0.5",      AeroplaneAudio::AiEngineVolume(20, 40, 0.5f), 1},
        {"computer, quarter throttle, master 0.5",   AeroplaneAudio::AiEngineVolume(10, 40, 0.5f), 0.5f},
        {"pitch at zero power",                      AeroplaneAudio::EnginePitch(0.4f, 2, 0, 40, 0, 0.002f), 0.4f},
        {"pitch at full power, 100 forward",         AeroplaneAudio::EnginePitch(0.4f, 2, 40, 40, 100, 0.002f), 2.2f},
        {"pitch held at full above full power",      AeroplaneAudio::EnginePitch(0.4f, 2, 120, 40, 0, 0.002f), 2},
        {"pitch with no maximum",                    AeroplaneAudio::EnginePitch(0.4f, 2, 10, 0, 0, 0.002f), 0.4f},
        {"wind pitch at 50",                         AeroplaneAudio::WindPitch(0.2f, 0.004f, 50), 0.4f},
        {"wind volume at 50, master 0.5",            AeroplaneAudio::WindVolume(50, 100, 0.5f), 0.25f},
        {"wind volume held above its full speed",    AeroplaneAudio::WindVolume(300, 100, 0.5f), 0.5f},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, c.expected, 1e-5) << c.what;
}

TEST_F(AircraftSound, ThreeSourcesThatFollowTheAircraft)
{
    AeroplaneAudio* a = Aircraft();
    AeroplaneController* ac = a->m_Plane.Get();
    ASSERT_NE(ac, nullptr);
    AudioSource* engine = a->m_EngineSoundSource.Get();
    AudioSource* wind = a->m_WindSoundSource.Get();
    AudioSource* crash = a->DestroySoundSource.Get();
    ASSERT_TRUE(engine && wind && crash);
    EXPECT_EQ(engine->clip.Name(), "engine/piston") << "a propeller engine unless the template says otherwise";
    EXPECT_EQ(wind->clip.Name(), "wind/wind");
    EXPECT_EQ(crash->clip.Get(), destroy);
    EXPECT_TRUE(engine->loop && wind->loop && !crash->loop);
    EXPECT_TRUE(engine->isPlaying() && wind->isPlaying());
    EXPECT_FALSE(crash->isPlaying());
    EXPECT_EQ(engine->minDistance, 50);
    EXPECT_EQ(wind->maxDistance, 100);
    // Half power and speed 50 give numbers that can be told apart: 0.4 + 1.6 * 0.5 + 50 * 0.002 =
    // 1.3 for the engine's pitch.
    ac->EnginePower = 20;
    ac->ForwardSpeed = 50;
    ac->GetComponent<Rigidbody>()->SetVelocity({0, 0, 50});
    Steps(1);
    EXPECT_NEAR(engine->pitch, 0.4f + 1.6f * 0.5f + 0.1f, 1e-4);
    // Full volume although the sound setting is 0.75, because the player's engine does not scale
    // with the setting.
    EXPECT_EQ(engine->volume, 1);
    EXPECT_NEAR(wind->pitch, 0.4f, 0.002f) << "(drag takes a little off the speed)";
    // Half of the wind's full speed of 100, times the setting: 0.375.
    EXPECT_NEAR(wind->volume, 0.5f * 0.75f, 0.003f);
}

TEST_F(AircraftSound, ACrashPlaysTheBreakUpOrTheSplashAndSilencesEngineAndWind)
{
    for (bool water : {false, true})
    {
        AeroplaneAudio* a = Aircraft();
        AeroplaneController* ac = a->m_Plane.Get();
        ac->EnginePower = 40;
        ac->GetComponent<Rigidbody>()->SetVelocity({0, 0, 60});
        // Set before the event is raised, since the clip is picked while the event is handled.
        ac->WaterCrashing = water;
        // Raising the static event stands for a whole collision; no contact or wreck is needed to
        // hear the result.
        AeroplaneController::Crashed.Invoke();
        AudioSource* crash = a->DestroySoundSource.Get();
        EXPECT_EQ(crash->clip.Get(), water ? splash : destroy) << (water ? "water" : "ground");
        EXPECT_TRUE(crash->isPlaying());
        EXPECT_NEAR(crash->volume, 0.75f, 1e-6);
        // Engine and wind are checked after a step, when their volumes are worked out again.
        Steps(1);
        EXPECT_EQ(a->m_EngineSoundSource->volume, 0);
        EXPECT_EQ(a->m_WindSoundSource->volume, 0);
        // The event is static, so the aircraft is destroyed at once; otherwise the second round's
        // crash would reach the first round's aircraft too.
        World::DestroyImmediate(ac->gameObject());
    }
}

// A computer's aircraft is heard by its own rule (power over maximum and master), and its blast
// plays the break-up and silences its engine.
TEST_F(AircraftSound, AComputersAircraftIsHeardByItsPowerAndBreaksUpInItsBlast)
{
    GameObject* g = GameObject::Create("AiAircraft");
    g->transform()->SetPosition({0, 500, 0});
    g->AddComponent<Rigidbody>()->SetUseGravity(false);
    AiAeroplaneController* ai = g->AddComponent<AiAeroplaneController>();
    ai->m_MaxEnginePower = 40;
    // Added after the controller, which it has to find on the same object.
    AeroplaneAudio* a = g->AddComponent<AeroplaneAudio>();
    a->OnVolumeUpdated(0.5f);
    EXPECT_EQ(a->m_AiPlane.Get(), ai);
    AudioSource* engine = a->m_EngineSoundSource.Get();
    AudioSource* crash = a->DestroySoundSource.Get();
    ASSERT_TRUE(engine && crash);
    EXPECT_EQ(crash->clip.Get(), destroy);
    EXPECT_TRUE(engine->isPlaying());
    struct Case
    {
        float power, volume, pitch;
    };
    // With master 0.5, power 5 gives 5 / 40 / 0.5 = 0.25 and pitch 0.4 + 1.6 / 8 = 0.6. Power 40
    // would give a volume of 2 and is held at 1.
    for (const Case& c : {Case{5, 0.25f, 0.6f}, Case{10, 0.5f, 0.8f}, Case{40, 1, 2}})
    {
        ai->EnginePower = c.power;
        ai->ForwardSpeed = 0;
        // Update is called directly, so no simulation step can change the power and speed just
        // set.
        a->Update();
        EXPECT_NEAR(engine->volume, c.volume, 1e-5) << "power " << c.power;
        EXPECT_NEAR(engine->pitch, c.pitch, 1e-5) << "power " << c.power;
    }
    ai->TriggerPlaneBlast();
    EXPECT_TRUE(crash->isPlaying());
    EXPECT_EQ(crash->clip.Get(), destroy) << "a computer's aircraft never splashes";
    a->Update();
    EXPECT_EQ(engine->volume, 0);
    // The time scale is global, so it is put back to normal for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(AircraftSound, MutedByTheEffectsPlayerAndBackAfterwards)
{
    AeroplaneAudio* a = Aircraft();
    AeroplaneController* ac = a->m_Plane.Get();
    ac->EnginePower = 40;
    // The crash comes before the mute, so the unmute has to bring the engine back from both.
    AeroplaneController::Crashed.Invoke();
    effects->SetPlaneAudio_Mute();
    for (AudioSource* s : {a->m_EngineSoundSource.Get(), a->m_WindSoundSource.Get(), a->DestroySoundSource.Get()})
    {
        EXPECT_FALSE(s->enabled());
        EXPECT_TRUE(s->mute);
        EXPECT_FALSE(s->isPlaying());
    }
    effects->SetPlaneAudio_UnMute();
    EXPECT_TRUE(a->m_EngineSoundSource->isPlaying()) << "a crash followed by an unmute restores the engine";
    EXPECT_TRUE(a->m_WindSoundSource->isPlaying());
    EXPECT_FALSE(a->m_EngineSoundSource->mute);
    // Unmuting restarts the sources; the volume itself comes back with the next step.
    Steps(1);
    EXPECT_EQ(a->m_EngineSoundSource->volume, 1);
}

TEST_F(AircraftSound, AFailedEngineFallsSilentAndItsSputterGoesWithPauses)
{
    AeroplaneAudio* a = Aircraft();
    AeroplaneController* ac = a->m_Plane.Get();
    GameObject* sputter = GameObject::Create("EngineFailureSound");
    sputter->transform()->SetParent(ac->transform());
    // The sputter's object is inactive before it gets its source, so it cannot be heard until the
    // failure switches it on.
    sputter->SetActive(false);
    AudioSource* s = sputter->AddComponent<AudioSource>();
    s->SetClip(Clip("sputter"));
    s->loop = true;
    EngineBlownController* blown = ac->gameObject()->AddComponent<EngineBlownController>();
    blown->AllSFX = {Ref<GameObject>(sputter)};
    GameController::Instance = ac->gameObject()->AddComponent<GameController>();
    // Linked before the engine blows, so that code going through the static game controller finds
    // this same failure component.
    GameController::Instance->engineBlownController = blown;
    // Full power, so the silence expected below can come from the failure alone and not from a
    // closed throttle.
    ac->EnginePower = 40;
    blown->EngineBlow();
    Steps(1);
    EXPECT_TRUE(s->isPlaying()) << "the sputter plays when the engine dies";
    EXPECT_EQ(a->m_EngineSoundSource->volume, 0) << "the engine's own note stops";
    effects->SetPlaneAudio_Mute();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->mute);
    effects->SetPlaneAudio_UnMute();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(s->mute);
}

TEST_F(AircraftSound, EveryAircraftTemplateNamesAnEngineClipThatLoads)
{
    // The player's aircraft, and the computer's on their mission routes.
    for (const char* folder : {"aircraft", "missions/routes"})
        for (const auto& entry : std::filesystem::directory_iterator(std::string(SKYWARD_CONTENT_DIR) + "/" + folder))
        {
            if (entry.path().extension() != ".json")
                continue;
            // Prefabs are loaded by folder and file name without the extension, as in
            // "aircraft/name".
            std::string name = std::string(folder) + "/" + entry.path().stem().string();
            auto loaded = Prefab::Load(name);
            ASSERT_TRUE(loaded) << loaded.Error();
            GameObject* g = Instantiate(**loaded);
            ASSERT_NE(g, nullptr) << name;
            AeroplaneAudio* a = g->GetComponentInChildren<AeroplaneAudio>();
            ASSERT_NE(a, nullptr) << name << " has no sound";
            // The clip's name goes into the message, so a failure shows which sound the template
            // asked for.
            EXPECT_NE(a->m_EngineSound.Get(), nullptr) << name << ": " << a->m_EngineSound.Name();
            EXPECT_NE(a->m_WindSound.Get(), nullptr) << name;
            // Removed before the next template is built, so the aircraft do not pile up in one
            // world.
            World::DestroyImmediate(g);
        }
}
} // namespace sky::test
