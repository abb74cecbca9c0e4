#pragma once
// Private: SDL events into engine/input (InputFeed), in drawable pixels.

#include <SDL2/SDL.h>

#include <map>

namespace sky::platform
{
class SdlInput
{
public:
    // Feeds one event; `scale` turns window coordinates into drawable pixels.
    void Feed(const SDL_Event& e, float scaleX, float scaleY, int drawableW, int drawableH);
    void OpenControllers();
    void CloseAll();

private:
    void Open(int deviceIndex);
    SDL_GameController* m_Controller = nullptr;
    SDL_JoystickID m_ControllerId = -1;
    std::map<SDL_FingerID, int> m_Fingers;
    int m_NextFinger = 0;
};
} // namespace sky::platform
