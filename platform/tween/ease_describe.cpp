/*
 * Ties the ease names to their enum values, which leaves ease.cpp free of the type builder.
 */
#include "platform/engine/type_builder.h"
#include "platform/tween/ease.h"

namespace engine {

void DescribeEnum(EnumBuilder<Ease>& e) {
    e.Name("Ease")
        .Value("OutQuad", Ease::OutQuad)
        .Value("Linear", Ease::Linear)
        .Value("InQuart", Ease::InQuart);
}

}  // namespace engine
