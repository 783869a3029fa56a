#pragma once
// A city laid out as plain data, before any scene object exists: streets, blocks, buildings,
// props and the paths that traffic and enemies use. The same plan and seed give the same
// layout, bit for bit.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "modes/city/city_plan.h"

namespace city {

/// An axis-aligned rectangle on the ground (x, z), metres.
struct Rect {
    glm::vec2 min{0.0f};  ///< South-west corner.
    glm::vec2 max{0.0f};  ///< North-east corner.

    glm::vec2 Center() const { return (min + max) * 0.5f; }
    glm::vec2 Size() const { return max - min; }
    /// True when the two rectangles share area (touching edges do not count).
    bool Overlaps(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

/// What a block is used for.
enum class BlockKind { Mixed, Towers, Park, Plaza };

/// A street between two rows or columns of blocks.
struct Street {
    Rect area;             ///< Kerb to kerb.
    bool alongX = true;    ///< Runs west-east (else south-north).
    int lanesPerSide = 1;  ///< Lanes in each direction.
};

/// One building on a block.
struct Building {
    std::string name;              ///< Scene object name ("Building_3_4_1").
    Rect footprint;                ///< Ground rectangle.
    float height = 10.0f;          ///< Roof height over the pavement.
    int style = 0;                 ///< Index into the plan's styles.
    std::string tag = "Building";  ///< "Building", "BuildingCanBroken" or "BuildingCanDestory".
};

/// The kinds of street furniture.
enum class PropKind { LampPost, TrafficLight, Tree, Bench, ParkedCar, Fountain };

/// One piece of street furniture.
struct Prop {
    PropKind kind = PropKind::LampPost;
    glm::vec3 position{0.0f};  ///< Foot point.
    float yaw = 0.0f;          ///< Degrees about up.
    int variant = 0;           ///< Colour or size variant.
};

/// A named chain of points (a lane or pavement loop, a patrol route).
struct PathLayout {
    std::string name;               ///< Name of the object that holds the path.
    std::vector<glm::vec3> points;  ///< In travel order.
};

/// One block of the grid.
struct Block {
    std::string name;  ///< Scene object name.
    int column = 0;    ///< Grid column.
    int row = 0;       ///< Grid row.
    BlockKind kind = BlockKind::Mixed;
    Rect area;  ///< Kerb line (pavement included).
};

/// Everything the generator builds.
struct CityLayout {
    Rect bounds;                         ///< The whole city, outer streets included.
    std::vector<Street> streets;         ///< Every street.
    std::vector<Rect> crossings;         ///< Intersections (the squares where streets meet).
    std::vector<Block> blocks;           ///< Every block.
    std::vector<Building> buildings;     ///< Every building.
    std::vector<Prop> props;             ///< Street furniture.
    std::vector<glm::vec3> entryPoints;  ///< Road points where enemies may enter.
    std::vector<PathLayout> carPaths;    ///< Lane loops for traffic cars.
    std::vector<PathLayout> walkPaths;   ///< Pavement loops for pedestrians.
    std::vector<PathLayout> patrols;     ///< Free-roam enemy groups: their "IsBorn" points.
    std::vector<std::string> problems;   ///< What was wrong with the plan (each item named).
};

/// Lays out the city of `plan` with `seed`; `planName` names the plan in problems. Bad special
/// blocks are reported in `problems` and left mixed; the rest of the city is built.
CityLayout LayOutCity(const CityPlan& plan, uint32_t seed, const std::string& planName);

/// A hash of the whole layout (positions, sizes, kinds, names): equal for equal cities.
uint64_t LayoutHash(const CityLayout& layout);

}  // namespace city
