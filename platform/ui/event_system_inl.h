/*
 * Searches from an object up through its parents for the first active, enabled component that
 * implements a handler interface.
 */
#pragma once

#include "platform/engine/scene_object.h"

namespace engine::ui {

template <class H>
H* FindHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c)) return h;
        }
    }
    return nullptr;
}

}  // namespace engine::ui
