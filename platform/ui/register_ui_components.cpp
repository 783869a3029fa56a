/*
 * Makes the UI component types known to the registry, then runs two install steps for sprites and
 * the house ad panel.
 */
#include "platform/ui/register_ui_components.h"

#include "platform/engine/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/house_ad.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/opacity_group.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace engine {

void RegisterUiComponents(Registry& registry) {
    registry.Register<ui::RectTransform>();
    registry.Register<ui::Canvas>();
    registry.Register<ui::Image>();
    registry.Register<ui::RawImage>();
    registry.Register<ui::Text>();
    // Selectable has no entry of its own: Button, Toggle and Slider each name it as their base in
    // Describe, which is how its shared fields reach them.
    registry.Register<ui::Button>();
    registry.Register<ui::Toggle>();
    registry.Register<ui::Slider>();
    registry.Register<ui::OpacityGroup>();
    registry.Register<ui::Mask>();
    registry.Register<ui::ScrollView>();
    registry.Register<ui::Joystick>();
    registry.Register<ui::HouseAdPanel>();
    SpriteAtlas::InstallLoader();
    ui::HouseAdPanel::Install();
}

}  // namespace engine
