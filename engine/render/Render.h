#pragma once
// Everything of the renderer in one include, and the registration of its component types
// for content files (Camera, Light, MeshFilter, MeshRenderer, RenderSettings,
// ParticleSystem, TrailRenderer). Call RegisterRenderTypes once at start-up.

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Textures.h"
#include "engine/render/TrailRenderer.h"

namespace sky
{
void RegisterRenderTypes();
} // namespace sky
