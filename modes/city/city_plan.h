#pragma once
// The authored plan of a city (assets/city/NAME.json): the street grid, the special blocks,
// the building styles and how many buildings may collapse. The generator turns a plan and a
// seed into the same city every time.

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/type_builder.h"

namespace city {

/// A block given a use other than mixed streets of buildings.
struct CityBlockPlan {
    std::string name;           ///< Names the block in messages and in the scene.
    std::string kind = "park";  ///< "park", "plaza" or "towers".
    int x = 0;                  ///< First block column (0 = west edge).
    int z = 0;                  ///< First block row (0 = south edge).
    int width = 1;              ///< Columns covered.
    int depth = 1;              ///< Rows covered.

    static void Describe(engine::TypeBuilder<CityBlockPlan>& t);
};

/// A family of buildings sharing a facade.
struct BuildingStyle {
    std::string name;         ///< Style name ("office", "glass", ...).
    std::string facade;       ///< Facade material (one tile = two bays by two storeys).
    float tileWidth = 8.0f;   ///< Metres of wall one facade tile covers.
    bool shops = true;        ///< Shop fronts at street level.
    float minHeight = 8.0f;   ///< Lowest building of this style, metres.
    float maxHeight = 60.0f;  ///< Tallest building of this style, metres.

    static void Describe(engine::TypeBuilder<BuildingStyle>& t);
};

/// How a street pole (lamp post, traffic light) sits in the brute's hand when he tears it out:
/// by default across his shoulders over his head, foot to his left, as his right hand holds
/// it up (the hand's axes in that pose are the body's turned over).
struct PoleGrip {
    glm::vec3 catchPosOff{-2.42f, 0.17f, 0.0f};        ///< The pole's foot in the hand's space.
    glm::vec3 catchRotateOff{-14.5f, -179.1f, 94.7f};  ///< Local Euler angles in the hand.
    glm::vec3 catchScaleOff{0.8f};                     ///< Scale in the hand.

    static void Describe(engine::TypeBuilder<PoleGrip>& t);
};

/// The whole plan.
struct CityPlan {
    int seed = 1;                       ///< Seed used when the generator names none.
    int blocksX = 8;                    ///< Block columns.
    int blocksZ = 8;                    ///< Block rows.
    float blockSize = 60.0f;            ///< Side of a block, kerb to kerb, metres.
    float roadWidth = 12.0f;            ///< Two-lane street, kerb to kerb.
    float avenueWidth = 20.0f;          ///< Four-lane avenue, kerb to kerb.
    std::vector<int> avenuesX;          ///< Street lines along z (0..blocksX) that are avenues.
    std::vector<int> avenuesZ;          ///< Street lines along x (0..blocksZ) that are avenues.
    float sidewalkWidth = 4.0f;         ///< Pavement round each block.
    float kerbHeight = 0.15f;           ///< Pavement height over the road.
    float storeyHeight = 3.5f;          ///< One storey.
    float batchChunk = 150.0f;          ///< Side of the squares the still city is merged in.
    float propChunk = 75.0f;            ///< The same for street furniture.
    std::vector<CityBlockPlan> blocks;  ///< Special blocks; the rest are mixed.
    std::vector<BuildingStyle> styles;  ///< Building styles (at least one).
    int collapsibleBroken = 3;          ///< Buildings that fall under blasts ("BuildingCanBroken").
    int collapsibleDestroy = 3;         ///< Buildings the hero smashes ("BuildingCanDestory").
    int trafficLoops = 6;               ///< Car and pedestrian paths round blocks.
    int roadGroups = 8;                 ///< Free-roam enemy road groups.
    std::vector<glm::vec2> trafficBlocks;  ///< Blocks (column, row) whose loops come first.
    std::vector<std::string> trafficCars;  ///< Car templates of every car spawner.
    std::vector<std::string> pedestrians;  ///< Pedestrian templates of every pavement spawner.
    int pedestrianCount = 4;               ///< Live pedestrians per pavement spawner at most.
    PoleGrip poleGrip;                     ///< Street poles the brute can grab.

    static void Describe(engine::TypeBuilder<CityPlan>& t);
};

/// Reads assets/city/NAME.json; throws engine::LoadError naming the file and JSON path.
CityPlan ReadCityPlan(const std::string& name);

}  // namespace city
