/*
 * Gathers the component registrations of the game's folders and the engine's modules behind one
 * call, and the trace field registrations behind another. Both functions only pass the caller's
 * object on to each registration function in turn; they keep no state and return nothing, so the
 * results are found in that object.
 */
#include "app/register_game.h"

#include "ads/ads_components.h"
#include "core/core_components.h"
#include "core/trace_fields.h"
#include "data/data_components.h"
#include "enemies/enemies_components.h"
#include "enemies/enemies_trace.h"
#include "heroes/hero_components.h"
#include "modes/modes_components.h"
#include "platform/anim/register_anim_components.h"
#include "platform/audio/register_audio_components.h"
#include "platform/nav/register_nav_components.h"
#include "platform/physics/register_physics_components.h"
#include "platform/render/register_render_components.h"
#include "platform/testscenes/register_test_scene_components.h"
#include "platform/ui/register_ui_components.h"
#include "platform/vcam/register_vcam_components.h"
#include "ui/loading_components.h"
#include "ui/ui_components.h"

// Each game folder adds its header and one call below, e.g.
//   #include "core/register.h"   ...   RegisterCoreComponents(registry);

namespace app {

// The game's own sets go in first, the engine's after them. Including a header above is not
// enough: a set reaches the registry here only through its call.
void RegisterGameComponents(engine::Registry& registry) {
    RegisterCoreComponents(registry);
    RegisterAdsComponents(registry);
    RegisterDataComponents(registry);
    RegisterUiShellComponents(registry);
    RegisterEnemiesComponents(registry);
    RegisterModesComponents(registry);
    RegisterHeroComponents(registry);
    RegisterLoadingComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterVcamComponents(registry);
    engine::RegisterAnimComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterNavComponents(registry);
    engine::RegisterTestSceneComponents(registry);
    engine::RegisterUiComponents(registry);
}

// Separate from the components, so a folder with nothing to trace needs no call here; core,
// enemies and modes add theirs in that order.
void RegisterTraceFields(TraceFields& fields) {
    RegisterCoreTraceFields(fields);
    RegisterEnemiesTraceFields(fields);
    RegisterModesTraceFields(fields);
}

}  // namespace app
