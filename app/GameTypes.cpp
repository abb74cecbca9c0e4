/*
 * Runs one registration function for each engine part and game folder, the core types first.
 * Nothing is discovered automatically: a new folder with component types needs its header included
 * and its own call added to the list.
 */
#include "app/GameTypes.h"

#include "ads/AdsTypes.h"
#include "analytics/AnalyticsTypes.h"
#include "audio/AudioHelpers.h"
#include "autopilot/AutopilotTypes.h"
#include "boosters/BoostersTypes.h"
#include "cameras/CamerasTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/ComponentTypes.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "flight/FlightTypes.h"
#include "hud/HudTypes.h"
#include "menus/MenusTypes.h"
#include "missions/MissionsTypes.h"
#include "progress/ProgressTypes.h"
#include "tutorials/TutorialsTypes.h"

namespace sky
{
void RegisterGameTypes()
{
    static bool done = false;
    if (done)
        return;
    // Set before the calls rather than after them, so that a nested call from one of them returns
    // at once instead of starting the sequence again.
    done = true;
    ComponentTypes::RegisterCoreTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterAudioTypes();
    RegisterAudioGameTypes();
    RegisterFlightTypes();
    RegisterCamerasTypes();
    RegisterHudTypes();
    RegisterBoostersTypes();
    RegisterMissionsTypes();
    RegisterMenusTypes();
    RegisterTutorialsTypes();
    RegisterAnalyticsTypes();
    RegisterAdsTypes();
    RegisterProgressTypes();
    RegisterAutopilotTypes();
}
} // namespace sky
