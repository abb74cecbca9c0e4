#pragma once
// The interface system: layout, drawing and pointer events of every canvas.
//
// Start-up: RegisterUiTypes() once (content can then name the UI components), and UI::Init()
// after the platform layer has added its system (the UI reads the input the platform fed this
// frame) and before the renderer's system (the renderer draws what the UI submitted). Each
// frame the UI system then, in its PollInput, lays out every enabled canvas and turns this
// frame's pointer changes into pointer events (PointerEvents.h), and in its Draw lays out again
// (game code ran in between), builds one DrawList2D in window pixels and hands it to
// Graphics::SubmitOverlay. UI::Shutdown() takes it out again (tests, shutdown).
//
// Scripted input (tests, scenarios, the autopilot) taps elements with UI::Press: the tap is fed
// through the input layer as a finger that goes down and up at the element's centre at the
// start of the next frame, so it takes exactly the path of a real tap.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/DrawList2D.h"

namespace sky
{
class GameObject;

// Registers every UI component type and the UI methods that content can name.
void RegisterUiTypes();

namespace UI
{
// Adds the UI system to the world (idempotent).
void Init();
// Removes it and forgets all pointer state and queued taps.
void Shutdown();
bool IsRunning();

// Finds an active element by name ("Pause"), or by a path from a root object
// ("HUD/TopBar/Pause"). With several of the name, the one drawn on top.
GameObject* FindByName(std::string_view nameOrPath);
// Where a tap on the element lands: its centre in screen pixels (origin bottom-left). Empty,
// with the reason in `why`, when the tap would not reach it (see CanPress).
std::optional<Vector2> TapPoint(GameObject* element, std::string* why = nullptr);
// Queues a tap at the element's centre (TapPoint) for the start of the next frame. Returns
// false (and logs why) when there is no such point.
bool Press(GameObject* element);
// Whether a tap would reach the element now: active, shown on an enabled canvas, on top at
// its centre and, for a control, interactable. `why` (may be null) says what stops it.
bool CanPress(GameObject* element, std::string* why = nullptr);
bool CanPress(std::string_view nameOrPath, std::string* why = nullptr);
bool Press(std::string_view nameOrPath);
// Queues a tap at a screen point (pixels, origin bottom-left).
void PressAt(Vector2 screen);
// A scripted finger (a drag, a press held down): each call is fed through the input layer at
// the start of the next frame, in order. `finger` is the script's own number (0..1023).
void FingerDown(int finger, Vector2 screen);
void FingerMove(int finger, Vector2 screen);
void FingerUp(int finger);

// The topmost raycast target at a screen point now (null: none).
GameObject* Raycast(Vector2 screen);
// Every raycast target there, topmost first.
std::vector<GameObject*> RaycastAll(Vector2 screen);
// Whether the pointer (-1 the mouse, else a finger id) is over a raycast target.
bool IsPointerOverUI(int pointerId = -1);

// Pixels a pressed pointer must move before a drag begins (default 10).
float dragThreshold();
void SetDragThreshold(float pixels);

// The list built by the last Draw (what was submitted), for tests and tools.
const DrawList2D& LastDrawList();
// Runs the input step or the draw step now, outside the frame loop (tests).
void ProcessInputNow();
void DrawNow();
} // namespace UI
} // namespace sky
