/*
 * Ties the plan structs to their JSON form and loads a plan from it. The Describe functions list
 * each struct's fields with their limits, and ReadCityPlan lets ReadRecord fill a plan from the
 * asset by those descriptions. CityPlan holds the other three records, so their descriptions come
 * into play when it is read.
 */
#include "modes/city/city_plan.h"

#include "platform/engine/record_io.h"

namespace city {

void CityBlockPlan::Describe(engine::TypeBuilder<CityBlockPlan>& t) {
    t.Name("CityBlockPlan")
        .Field("name", &CityBlockPlan::name)
        .Field("kind", &CityBlockPlan::kind)
        .Field("x", &CityBlockPlan::x)
        .Field("z", &CityBlockPlan::z)
        .Field("width", &CityBlockPlan::width)
        .Field("depth", &CityBlockPlan::depth);
}

// Range and NonEmpty qualify the Field just before them, so a new field must not be put between a
// field and its limit. Here the 1 to 100 belongs to tileWidth, and shops has no limit.
void BuildingStyle::Describe(engine::TypeBuilder<BuildingStyle>& t) {
    t.Name("BuildingStyle")
        .Field("name", &BuildingStyle::name)
        .Field("facade", &BuildingStyle::facade)
        .NonEmpty()
        .Field("tileWidth", &BuildingStyle::tileWidth)
        .Range(1, 100)
        .Field("shops", &BuildingStyle::shops)
        .Field("minHeight", &BuildingStyle::minHeight)
        .Range(3, 400)
        .Field("maxHeight", &BuildingStyle::maxHeight)
        .Range(3, 400);
}

void PoleGrip::Describe(engine::TypeBuilder<PoleGrip>& t) {
    t.Name("PoleGrip")
        .Field("catchPosOff", &PoleGrip::catchPosOff)
        .Field("catchRotateOff", &PoleGrip::catchRotateOff)
        .Field("catchScaleOff", &PoleGrip::catchScaleOff);
}

// A member added to the struct also needs a Field line here, or it keeps its default whatever the
// JSON says. The list of styles must hold at least one entry, while blocks may be empty.
void CityPlan::Describe(engine::TypeBuilder<CityPlan>& t) {
    t.Name("CityPlan")
        .Field("seed", &CityPlan::seed)
        .Field("blocksX", &CityPlan::blocksX)
        .Range(1, 64)
        .Field("blocksZ", &CityPlan::blocksZ)
        .Range(1, 64)
        .Field("blockSize", &CityPlan::blockSize)
        .Range(30, 400)
        .Field("roadWidth", &CityPlan::roadWidth)
        .Range(8, 60)
        .Field("avenueWidth", &CityPlan::avenueWidth)
        .Range(8, 60)
        .Field("avenuesX", &CityPlan::avenuesX)
        .Field("avenuesZ", &CityPlan::avenuesZ)
        .Field("sidewalkWidth", &CityPlan::sidewalkWidth)
        .Range(1, 12)
        .Field("kerbHeight", &CityPlan::kerbHeight)
        .Range(0.05, 0.5)
        .Field("storeyHeight", &CityPlan::storeyHeight)
        .Range(2.5, 6)
        .Field("batchChunk", &CityPlan::batchChunk)
        .Range(20, 2000)
        .Field("propChunk", &CityPlan::propChunk)
        .Range(20, 2000)
        .Field("blocks", &CityPlan::blocks)
        .Field("styles", &CityPlan::styles)
        .NonEmpty()
        .Field("collapsibleBroken", &CityPlan::collapsibleBroken)
        .Range(0, 64)
        .Field("collapsibleDestroy", &CityPlan::collapsibleDestroy)
        .Range(0, 64)
        .Field("trafficLoops", &CityPlan::trafficLoops)
        .Range(0, 64)
        .Field("roadGroups", &CityPlan::roadGroups)
        .Range(0, 64)
        .Field("trafficBlocks", &CityPlan::trafficBlocks)
        .Field("trafficCars", &CityPlan::trafficCars)
        .Field("pedestrians", &CityPlan::pedestrians)
        .Field("pedestrianCount", &CityPlan::pedestrianCount)
        .Range(0, 100)
        .Field("poleGrip", &CityPlan::poleGrip);
}

// Takes the bare plan name: "harbour" reads "city/harbour.json".
CityPlan ReadCityPlan(const std::string& name) {
    const std::string file = "city/" + name + ".json";
    CityPlan plan;
    // The path is passed again so that errors can name the file. An exception leaves the function,
    // so the caller never receives a half-filled plan.
    engine::ReadRecord(engine::ReadAssetJson(file), plan, file);
    return plan;
}

}  // namespace city
