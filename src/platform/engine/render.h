#pragma once
// The rendering platform: window and screen, cameras, lights, meshes and
// materials, projectors, lens flares, scene look, quality levels, post effects
// and screenshots.

#include "platform/engine/bounds.h"
#include "platform/engine/host/graphics_window.h"
#include "platform/engine/host/screen.h"
#include "platform/engine/host/window_events.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/frustum.h"
#include "platform/engine/render/lens_flare.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/mesh_builder.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/post_effect.h"
#include "platform/engine/render/procedural_mesh.h"
#include "platform/engine/render/projector.h"
#include "platform/engine/render/quality_settings.h"
#include "platform/engine/render/render_error.h"
#include "platform/engine/render/render_settings.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/screenshot.h"
#include "platform/engine/render/text_fonts.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/render/windowed_runner.h"
