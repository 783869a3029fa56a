#include "app/register_game.h"

// Each game folder adds its header and one call below, e.g.
//   #include "core/register.h"   ...   RegisterCoreComponents(registry);

namespace app {

void RegisterGameComponents(engine::Registry& registry) {
    (void)registry;
}

}  // namespace app
