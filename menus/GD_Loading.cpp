/*
 * Brings in the next scene through two parts that share progress_: LoadRoutine drives the
 * asynchronous load and writes the target, while Update eases the bar towards it and decides when
 * to finish. The loaded scene is held back until the fill passes 0.985; sceneActivateNow then
 * releases it if autoSceneActivation is set, otherwise a caller has to.
 */
#include "menus/GD_Loading.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/StaticVariables.h"

namespace sky
{
void GD_Loading::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, sceneToLoad);
    SKY_FIELD(v, autoSceneActivation);
    SKY_FIELD(v, showLoadingPanel);
    SKY_FIELD(v, LoadOnStart);
    SKY_FIELD(v, LoadOnEnable);
    SKY_FIELD(v, loadingPanel);
    SKY_FIELD(v, loadingText);
    SKY_FIELD(v, loadingFillers);
    SKY_FIELD(v, ReverseloadingFillers);
    SKY_FIELD(v, speedFactor);
}

void GD_Loading::WriteFirstRunLevelCounters()
{
    // The tutorial's key stands for all: once it exists nothing is written. Before that, a mode
    // that already has a counter keeps it.
    if (PlayerPrefs::HasKey(StaticVariables::LevelsPrefsTutorial))
        return;
    for (int m = 0; m < kModeCount; ++m)
    {
        const std::string& key = StaticVariables::LevelsPrefsOf(static_cast<Modes>(m));
        if (!PlayerPrefs::HasKey(key))
            PlayerPrefs::SetInt(key, 1);
    }
}

void GD_Loading::Awake()
{
    instance = this;
    SetFills(0);
    if (Text* t = loadingText.Get())
        t->SetText("0 %");
    WriteFirstRunLevelCounters();
}

void GD_Loading::Start()
{
    if (LoadOnStart)
        loadNextScene();
}

void GD_Loading::OnEnable()
{
    if (LoadOnEnable)
        loadNextScene();
}

void GD_Loading::loadNextScene(float extraDelay)
{
    // Start and OnEnable may both ask for the load; the first call wins, and the flag is not
    // cleared afterwards.
    if (m_Started)
        return;
    m_Started = true;
    StartCoroutine(LoadRoutine(extraDelay));
}

Routine GD_Loading::LoadRoutine(float delay)
{
    if (showLoadingPanel)
        SetActiveIf(loadingPanel, true);
    co_await WaitForSeconds{delay};
    co_await NextFrame{};
    AllowLerp = true;
    m_Operation = SceneManager::LoadSceneAsync(sceneToLoad);
    m_Operation->allowSceneActivation = false;
    while (!m_Operation->isDone())
    {
        // The routine ends here with progress_ at its last value, and the reason goes to the log.
        if (m_Operation->failed())
        {
            Debug::LogError("start-up: cannot load the scene \"" + sceneToLoad + "\": " + m_Operation->error());
            co_return;
        }
        if (m_Operation->progress() >= 0.89f)
        {
            co_await WaitForSeconds{0.1f};
            // A target of 1.05 lets the eased fill cross 0.985 soon; a target of 1 would be
            // approached ever more slowly.
            progress_ = 1.05f;
            co_await NextFrame{};
            continue;
        }
        progress_ = m_Operation->progress();
        co_await NextFrame{};
    }
}

void GD_Loading::SetFills(float fill)
{
    for (const Ref<Image>& r : loadingFillers)
        if (Image* i = r.Get())
            i->SetFillAmount(fill);
    for (const Ref<Image>& r : ReverseloadingFillers)
        if (Image* i = r.Get())
            i->SetFillAmount(1 - fill);
}

void GD_Loading::Update()
{
    if (!AllowLerp)
        return;
    float dt = Time::deltaTime();
    // Two easing steps in a row: with speedFactor 1 and a 0.02 s frame, nLerp covers 0.02 of its
    // gap and the fills 0.016 of theirs. Clamping stops a long frame from overshooting.
    nLerp += (progress_ - nLerp) * Mathf::Clamp01(dt * speedFactor);
    float k = Mathf::Clamp01(dt * speedFactor / 1.25f);
    for (const Ref<Image>& r : loadingFillers)
        if (Image* i = r.Get())
            i->SetFillAmount(i->fillAmount() + (nLerp - i->fillAmount()) * k);
    for (const Ref<Image>& r : ReverseloadingFillers)
        if (Image* i = r.Get())
            i->SetFillAmount(i->fillAmount() + (1 - nLerp - i->fillAmount()) * k);
    Image* first = loadingFillers.empty() ? nullptr : loadingFillers.front().Get();
    FillValue = first ? first->fillAmount() : Mathf::Clamp01(nLerp);
    // The fill may only approach its target, and the target passes 1 only to finish: the
    // label never reads above 100.
    int percent = std::min(100, static_cast<int>(std::ceil(FillValue * 100)));
    if (Text* t = loadingText.Get())
        t->SetText(std::to_string(percent) + " %");
    if (FillValue > 0.985f && !onceFlag)
    {
        onceFlag = true;
        if (Text* t = loadingText.Get())
            t->SetText("100 %");
        SetFills(1);
        AllowLerp = false;
        if (autoSceneActivation)
            sceneActivateNow();
    }
}

void GD_Loading::sceneActivateNow()
{
    // Before LoadRoutine has started the load there is nothing to release, and the call does
    // nothing.
    if (m_Operation)
        m_Operation->allowSceneActivation = true;
}
} // namespace sky
