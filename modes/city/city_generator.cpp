/*
 * Turns a plan name and a seed into scene objects when the component awakes. Awake reads the plan,
 * lays it out as plain data, builds the objects and then checks the markers and fits the spawners,
 * so each step needs the one before it. These later steps share layout_.problems with the layout,
 * which is why the list is logged after them.
 */
#include "modes/city/city_generator.h"

#include <chrono>

#include "modes/city/city_checks.h"
#include "modes/city/city_spawners.h"
#include "platform/engine/load_error.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

void CityGenerator::Describe(engine::TypeBuilder<CityGenerator>& t) {
    t.Name("CityGenerator")
        .Field("plan", &CityGenerator::plan)
        .NonEmpty()
        .Field("seed", &CityGenerator::seed)
        .Field("staticBatching", &CityGenerator::staticBatching);
}

void CityGenerator::Awake() {
    const auto start = std::chrono::steady_clock::now();
    const std::string file = "assets/city/" + plan + ".json";
    city::CityPlan cityPlan;
    try {
        cityPlan = city::ReadCityPlan(plan);
    } catch (const engine::LoadError& e) {
        // A plan that cannot be read is a bad asset; the default plan still gives a city.
        GetWorld().ReportContent(std::string(e.what()) + "; building the default city", true);
        cityPlan = city::CityPlan{};
    }
    // The layout picks a style for each building and needs at least one to choose from, so this
    // must come before LayOutCity.
    if (cityPlan.styles.empty())
        cityPlan.styles.push_back({"office", "City/FacadeOffice", 8.0f, true, 6.0f, 400.0f});
    // A seed field of 0 with a plan seed of 7 runs as 7, while a field of 5 wins over it.
    const uint32_t useSeed = uint32_t(seed != 0 ? seed : cityPlan.seed);
    layout_ = city::LayOutCity(cityPlan, useSeed, file);

    city::CityBuilder builder(cityPlan, Object());
    builder.Build(layout_, staticBatching);
    boxes_ = std::move(builder.Boxes());
    city::CheckCityMarkers(Object(), layout_.problems);
    city::FitCitySpawners(Object(), layout_.problems);
    for (const std::string& p : layout_.problems) engine::Log::Error("{}", p);

    generationMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    engine::Log::Info(
        "city: {} seed {}: {} blocks, {} buildings, {} props, {} batches in {:.1f} ms", file,
        useSeed, layout_.blocks.size(), layout_.buildings.size(), layout_.props.size(),
        builder.BatchCount(), generationMs_);
}
