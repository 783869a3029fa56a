#pragma once

#include <string>
#include <vector>

#include "modes/city/city_builder.h"
#include "modes/city/city_layout.h"
#include "platform/engine/component.h"
#include "platform/engine/type_builder.h"

/// Builds the city below its object when created, from the plan assets/city/PLAN.json and a
/// seed: the same plan and seed always give the same city. Faults in the plan or in authored
/// markers are logged, naming the item, and the rest of the city is still built.
class CityGenerator : public engine::Component {
  public:
    std::string plan = "Downtown";  ///< Plan name under assets/city/.
    int seed = 0;                   ///< Layout seed; 0 takes the plan's own.
    bool staticBatching = true;     ///< Merge the still city into chunked batches.

    /// The layout that was built.
    const city::CityLayout& Layout() const { return layout_; }
    /// The box colliders of the city's surfaces.
    const std::vector<city::StaticBox>& Boxes() const { return boxes_; }
    /// What was wrong with the plan and the markers (also logged).
    const std::vector<std::string>& Problems() const { return layout_.problems; }
    /// Milliseconds the generation took.
    double GenerationMs() const { return generationMs_; }

    void Awake() override;

    static void Describe(engine::TypeBuilder<CityGenerator>& t);

  private:
    city::CityLayout layout_;
    std::vector<city::StaticBox> boxes_;
    double generationMs_ = 0.0;
};
