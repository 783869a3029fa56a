#pragma once
// Turns a city layout into scene objects under the city's root: ground, blocks, buildings,
// props and the named holders and road points that traffic and enemies look up. Still objects
// are marked static and merged into chunked batches at the end.

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "modes/city/city_layout.h"
#include "platform/render/material.h"
#include "platform/render/primitives.h"
#include "platform/render/static_batch.h"

namespace engine {
class SceneObject;
}

namespace city {

/// Physics layers and tags of the city's surfaces.
namespace layers {
inline constexpr int kFlightFloor = 7;  ///< Ground under the flying hero's height floor.
inline constexpr int kWebTarget = 8;    ///< Walls the web line and the climber's probes hit.
inline constexpr int kGround = 9;       ///< Ground the web hero's probes stand on.
inline constexpr int kClimbWall = 10;   ///< Climbable walls (the web hero's wall test).
}  // namespace layers

/// A box collider the city needs, in its object's local space.
struct StaticBox {
    engine::SceneObject* object = nullptr;  ///< Carries the collider (its layer and tag count).
    glm::vec3 center{0.0f};                 ///< Box centre, local.
    glm::vec3 size{1.0f};                   ///< Box size, local.
};

/// Builds the scene objects of a layout.
class CityBuilder {
  public:
    CityBuilder(const CityPlan& plan, engine::SceneObject& root);

    /// Builds everything of `layout` under the root; `batch` merges the still city (off: every
    /// part draws on its own, for comparison).
    void Build(const CityLayout& layout, bool batch = true);

    /// Every box collider the city asked for, in building order.
    std::vector<StaticBox>& Boxes() { return boxes_; }
    /// Number of batch renderers the still city was merged into.
    int BatchCount() const { return batches_; }

  private:
    friend class PropBuilder;

    engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name,
                               glm::vec3 localPosition = glm::vec3(0.0f));
    /// A child drawing `mesh` with a material.
    engine::SceneObject& Part(engine::SceneObject& parent, const std::string& name,
                              std::shared_ptr<const engine::Mesh> mesh, const std::string& material,
                              glm::vec3 localPosition, glm::vec3 euler = glm::vec3(0.0f),
                              bool castShadows = true);
    /// The one place colliders are asked for.
    void AddBox(engine::SceneObject& object, glm::vec3 center, glm::vec3 size);
    /// A child that only carries a collider on its own layer (a surface probes look for).
    void Surface(engine::SceneObject& parent, const char* name, int layer, const std::string& tag,
                 glm::vec3 center, glm::vec3 size);
    std::shared_ptr<engine::Material> Mat(const std::string& name);
    void Mark(const engine::PrimitiveShape& shape, glm::vec3 position, float yaw,
              const std::string& material);

    void BuildGround(const CityLayout& layout);
    void BuildMarkings(const CityLayout& layout);
    void BuildBlock(const Block& block);
    void BuildBuilding(const Building& b, engine::SceneObject& parent);
    /// The inactive child "DesGroup": the pieces a collapsible building falls into and its dust.
    void BuildRubble(const Building& b, engine::SceneObject& building, const BuildingStyle& style);
    void BuildDust(engine::SceneObject& group, glm::vec2 footprint, float height);
    void BuildMarkers(const CityLayout& layout);

    const CityPlan& plan_;
    engine::SceneObject& root_;
    engine::StaticBatcher batcher_;
    std::map<std::string, std::shared_ptr<engine::Material>> materials_;
    std::map<std::string, engine::SceneObject*> blockObjects_;
    std::vector<StaticBox> boxes_;
    int batches_ = 0;
};

/// The flat colours of street furniture: swatches of the palette texture, in its order.
enum class PropColour {
    Metal,
    Wood,
    Leaves,
    Stone,
    Water,
    CarRed,
    CarBlue,
    CarWhite,
    CarBlack,
    CarYellow,
    CarSilver,
    CarGlass,
    LampLight,
    SignalRed,
    LeavesDark
};

/// Builds the prop trees (lamp posts, traffic lights, trees, benches, parked cars, fountains).
class PropBuilder {
  public:
    explicit PropBuilder(CityBuilder& city) : city_(city) {}
    /// Builds one prop under `parent` (its position is in world space).
    void Build(const Prop& prop, engine::SceneObject& parent);

  private:
    void Lamp(engine::SceneObject& o, int variant);
    void TrafficLight(engine::SceneObject& o);
    void Tree(engine::SceneObject& o, int variant);
    void Bench(engine::SceneObject& o);
    void Car(engine::SceneObject& o, int variant);
    void Fountain(engine::SceneObject& o, int variant);
    /// Lets the brute tear the pole `o` out (ArticalTag 电线杆 with the plan's grip).
    void Grabbable(engine::SceneObject& o);
    engine::SceneObject& Shape(engine::SceneObject& o, const char* name,
                               const engine::PrimitiveShape& shape, PropColour colour, glm::vec3 at,
                               glm::vec3 euler = glm::vec3(0.0f));
    /// The primitive with every texture coordinate on the colour's swatch (shared per pair).
    std::shared_ptr<const engine::Mesh> Painted(const engine::PrimitiveShape& shape,
                                                PropColour colour);

    CityBuilder& city_;
    // Keyed by the shape's values: the primitive cache keeps meshes only while used, so a
    // mesh's address may come back for another shape.
    using PaintKey = std::tuple<int, float, float, float, float, float, int, int>;
    std::map<PaintKey, std::shared_ptr<const engine::Mesh>> painted_;
};

}  // namespace city
