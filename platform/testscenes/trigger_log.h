#pragma once
// Logs what enters and leaves a trigger: "trigger "Zone": "Ball 3" entered".

#include "platform/engine/component.h"
#include "platform/engine/type_builder.h"

namespace engine {

class TriggerLog : public Component {
  public:
    int enters = 0;  ///< so far
    int exits = 0;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    static void Describe(TypeBuilder<TriggerLog>& t);
};

}  // namespace engine
