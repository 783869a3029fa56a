/*
 * Unregisters a dying item; Remove must call none of its virtual hooks, since the derived part is
 * already gone.
 */
#include "platform/render/render_item.h"

#include "platform/render/render_service.h"

namespace engine {

RenderItem::~RenderItem() {
    if (service_) service_->Remove(this);
}

}  // namespace engine
