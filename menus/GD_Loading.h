#pragma once
// The start-up scene's loader: on creation it writes the first-run level counters (one open
// level in every mode), then loads the main scene asynchronously behind a loading bar and
// lets it become active once the bar has passed 98.5 %.
//
// Lifecycle: a behaviour of the start-up scene; `instance` is the live one. The load starts on
// start (LoadOnStart), on activation (LoadOnEnable) or when loadNextScene is called; the
// start-up scene is replaced when the main scene activates.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class AsyncOperation;
class Image;
class Text;

class GD_Loading : public Behaviour
{
public:
    SKY_COMPONENT(GD_Loading)
    static inline Ref<GD_Loading> instance;

    // The scene loaded: the main scene by name (scenes have names here, not build numbers).
    std::string sceneToLoad = "GamePlay";
    bool autoSceneActivation = true;
    bool showLoadingPanel = true;
    bool LoadOnStart = true;
    bool LoadOnEnable = false;
    Ref<GameObject> loadingPanel;
    Ref<Text> loadingText;
    std::vector<Ref<Image>> loadingFillers;
    std::vector<Ref<Image>> ReverseloadingFillers;
    float speedFactor = 1;
    bool AllowLerp = false;
    float progress_ = 0;
    float nLerp = 0;
    bool onceFlag = false;
    float FillValue = 0;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

    void loadNextScene() { loadNextScene(0); }
    void loadNextScene(float extraDelay);
    void sceneActivateNow();
    // The first-run counters: a new player has one open level in every mode.
    static void WriteFirstRunLevelCounters();

private:
    Routine LoadRoutine(float delay);
    void SetFills(float fill);
    std::shared_ptr<AsyncOperation> m_Operation;
    bool m_Started = false;
};
} // namespace sky
