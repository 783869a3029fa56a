/*
 * Turns linear progress into eased progress with closed formulas, keeping no state and leaving t
 * unclamped.
 */
#include "platform/tween/ease.h"

namespace engine {

float EaseValue(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuad:
            break;
    }
    // Out-quad: t = 0.5 leaves a rest of 0.5 and gives 0.75.
    const float rest = 1.0f - t;
    return 1.0f - rest * rest;
}

}  // namespace engine
