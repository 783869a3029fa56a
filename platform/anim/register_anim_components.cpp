/*
 * Makes three animation component types known to the registry it is given, then installs the asset
 * loaders, which take no registry.
 */
#include "platform/anim/register_anim_components.h"

#include "platform/anim/animator.h"
#include "platform/anim/controller.h"
#include "platform/anim/demo_components.h"
#include "platform/engine/registry.h"

namespace engine {

void RegisterAnimComponents(Registry& registry) {
    registry.Register<Animator>();
    registry.Register<AnimStateCycler>();
    registry.Register<IKReachDemo>();
    InstallAnimAssetLoaders();
}

}  // namespace engine
