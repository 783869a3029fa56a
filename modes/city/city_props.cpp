/*
 * Builds street furniture, trees and parked cars as small trees of scene objects. Build makes a
 * root object at the prop's place, turns it, and hands it to the function for its kind, which adds
 * parts and a box collider in the root's own space. Parts made from primitives go through Shape
 * and Painted, which keeps one mesh per shape and colour in painted_ for reuse. Colour lives in
 * the texture coordinates, so differently coloured parts can share a material.
 */
#include <cmath>
#include <cstdint>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "enemies/artical_tag.h"
#include "modes/city/city_builder.h"
#include "platform/engine/assets.h"
#include "platform/engine/scene_object.h"
#include "platform/render/model/model.h"

namespace city {
namespace {

// The type is left at its default, which callers rely on being a box.
engine::PrimitiveShape Box(glm::vec3 size) {
    engine::PrimitiveShape s;
    s.size = size;
    return s;
}
engine::PrimitiveShape Cylinder(float radius, float height, int segments = 10) {
    engine::PrimitiveShape s;
    s.type = engine::PrimitiveType::Cylinder;
    s.radius = radius;
    s.height = height;
    s.segments = segments;
    return s;
}
engine::PrimitiveShape Sphere(float radius, int segments = 10) {
    engine::PrimitiveShape s;
    s.type = engine::PrimitiveType::Sphere;
    s.radius = radius;
    s.segments = segments;
    return s;
}

// Swatch centre of a colour in the 128-pixel palette of 16-pixel squares, eight a row; v runs
// up from the bottom of the image.
glm::vec2 SwatchUv(PropColour c) {
    const int i = int(c);
    // The half steps aim at the middle of a square, away from its neighbours' colours. Index 10 is
    // column 2, row 1, giving u = 2.5 / 8 = 0.3125 and v = 1 - 1.5 / 8 = 0.8125.
    return {(float(i % 8) + 0.5f) / 8.0f, 1.0f - (float(i / 8) + 0.5f) / 8.0f};
}

bool Glows(PropColour c) {
    return c == PropColour::LampLight || c == PropColour::SignalRed;
}

}  // namespace

std::shared_ptr<const engine::Mesh> PropBuilder::Painted(const engine::PrimitiveShape& shape,
                                                         PropColour colour) {
    // The key must hold whatever shape field changes the geometry, or two different shapes would
    // share one mesh.
    const PaintKey key{int(shape.type), shape.size.x, shape.size.y,   shape.size.z,
                       shape.radius,    shape.height, shape.segments, int(colour)};
    // A reference into the cache: a first request inserts a null entry, and the assignment below
    // fills it in place.
    std::shared_ptr<const engine::Mesh>& painted = painted_[key];
    if (!painted) {
        std::shared_ptr<const engine::Mesh> base = engine::BuildPrimitive(shape);
        // A copy, because the base mesh is const and keeps its own coordinates.
        std::vector<engine::Vertex> vertices = base->Vertices();
        const glm::vec2 uv = SwatchUv(colour);
        for (engine::Vertex& v : vertices) v.uv = uv;
        painted =
            std::make_shared<engine::Mesh>(base->Name(), std::move(vertices), base->Indices());
    }
    return painted;
}

engine::SceneObject& PropBuilder::Shape(engine::SceneObject& o, const char* name,
                                        const engine::PrimitiveShape& shape, PropColour colour,
                                        glm::vec3 at, glm::vec3 euler) {
    // One palette material for every prop, so the props of a chunk merge into one batch.
    return city_.Part(o, name, Painted(shape, colour),
                      Glows(colour) ? "City/PropsGlow" : "City/Props", at, euler, !Glows(colour));
}

void PropBuilder::Build(const Prop& prop, engine::SceneObject& parent) {
    // Indexed by the kind's number, so the order must match PropKind.
    static const char* const kNames[] = {"LampPost", "TrafficLight", "Tree",
                                         "Bench",    "ParkedCar",    "Fountain"};
    engine::SceneObject& o = city_.Child(parent, kNames[int(prop.kind)], prop.position);
    // Turning the root turns the parts and collider under it, so the builder functions can ignore
    // yaw.
    o.Transform().SetLocalEulerAngles({0.0f, prop.yaw, 0.0f});
    switch (prop.kind) {
        case PropKind::LampPost:
            Lamp(o, prop.variant);
            break;
        case PropKind::TrafficLight:
            TrafficLight(o);
            break;
        case PropKind::Tree:
            Tree(o, prop.variant);
            break;
        case PropKind::Bench:
            Bench(o);
            break;
        case PropKind::ParkedCar:
            Car(o, prop.variant);
            break;
        case PropKind::Fountain:
            Fountain(o, prop.variant);
            break;
    }
}

// Props face +z: a lamp's arm and a light's lamps point there (at the street).
void PropBuilder::Lamp(engine::SceneObject& o, int variant) {
    const float h = variant == 0 ? 7.0f : 4.0f;  // street lamp or park lamp
    Shape(o, "Base", Box({0.34f, 0.6f, 0.34f}), PropColour::Metal, {0, 0.3f, 0});
    Shape(o, "Pole", Cylinder(0.08f, h, 6), PropColour::Metal, {0, h * 0.5f, 0});
    if (variant == 0) {
        // Centred at z 0.8 and 1.7 long, the arm runs from -0.05 to 1.65: it starts inside the
        // pole and ends within the head.
        Shape(o, "Arm", Box({0.08f, 0.08f, 1.7f}), PropColour::Metal, {0, h - 0.1f, 0.8f});
        Shape(o, "Head", Box({0.34f, 0.14f, 0.7f}), PropColour::Metal, {0, h - 0.12f, 1.6f});
        // Spans 6.78 to 6.82 m on the 7 m lamp, while the head's underside is at 6.81, so the
        // light shows just below it.
        Shape(o, "Light", Box({0.26f, 0.04f, 0.56f}), PropColour::LampLight, {0, h - 0.2f, 1.6f});
    } else {
        Shape(o, "Globe", Sphere(0.28f), PropColour::LampLight, {0, h + 0.2f, 0});
    }
    // The collider follows the pole to its full height and leaves out the arm and head.
    city_.AddBox(o, {0, h * 0.5f, 0}, {0.3f, h, 0.3f});
    Grabbable(o);
}

void PropBuilder::TrafficLight(engine::SceneObject& o) {
    Shape(o, "Pole", Cylinder(0.09f, 3.6f, 6), PropColour::Metal, {0, 1.8f, 0});
    Shape(o, "Housing", Box({0.36f, 1.05f, 0.3f}), PropColour::Metal, {0, 3.9f, 0});
    // The lamps reach z 0.18 and the housing's front is at 0.15, so they stand proud of it. Red
    // alone has a glowing colour; the other two look unlit.
    Shape(o, "Red", Box({0.2f, 0.2f, 0.04f}), PropColour::SignalRed, {0, 4.22f, 0.16f});
    Shape(o, "Amber", Box({0.2f, 0.2f, 0.04f}), PropColour::CarGlass, {0, 3.9f, 0.16f});
    Shape(o, "Green", Box({0.2f, 0.2f, 0.04f}), PropColour::CarGlass, {0, 3.58f, 0.16f});
    city_.AddBox(o, {0, 2.2f, 0}, {0.3f, 4.4f, 0.3f});
    Grabbable(o);
}

// The pole stays still and batched until it is grabbed: the brute's grab lifts it out.
void PropBuilder::Grabbable(engine::SceneObject& o) {
    // One grip from the plan serves lamp posts and traffic lights alike, so tuning it changes
    // both.
    const PoleGrip& grip = city_.plan_.poleGrip;
    auto* tag = o.AddComponent<ArticalTag>();
    tag->isGrabable = true;
    tag->articalType = ArticlesType::电线杆;
    tag->catchPosOff = grip.catchPosOff;
    tag->catchRotateOff = grip.catchRotateOff;
    tag->catchScaleOff = grip.catchScaleOff;
}

void PropBuilder::Tree(engine::SceneObject& o, int variant) {
    // Variants 0, 1 and 2 give 0.85, 1.05 and 1.25. Sizes and offsets all scale by it, so the
    // crown, whose underside is at 2.4 s, keeps covering the trunk's top at 3.2 s.
    const float s = 0.85f + 0.2f * float(variant);
    const PropColour leaves = variant == 1 ? PropColour::LeavesDark : PropColour::Leaves;
    Shape(o, "Trunk", Cylinder(0.16f * s, 3.2f * s, 7), PropColour::Wood, {0, 1.6f * s, 0});
    Shape(o, "Crown", Sphere(1.9f * s, 9), leaves, {0, 4.3f * s, 0});
    Shape(o, "Crown2", Sphere(1.3f * s, 7), leaves, {0.8f * s, 5.3f * s, -0.3f * s});
    // Covers the trunk alone; the crowns get no collider.
    city_.AddBox(o, {0, 1.6f * s, 0}, {0.4f * s, 3.2f * s, 0.4f * s});
}

void PropBuilder::Bench(engine::SceneObject& o) {
    Shape(o, "Seat", Box({1.8f, 0.07f, 0.46f}), PropColour::Wood, {0, 0.46f, 0});
    Shape(o, "Back", Box({1.8f, 0.4f, 0.06f}), PropColour::Wood, {0, 0.78f, -0.22f});
    for (float x : {-0.75f, 0.75f})
        Shape(o, "Leg", Box({0.07f, 0.46f, 0.46f}), PropColour::Metal, {x, 0.23f, 0});
    city_.AddBox(o, {0, 0.5f, 0}, {1.8f, 1.0f, 0.5f});
}

// Parked cars are the traffic's own models, drawn with the shared vehicle palette so that a
// chunk's parked cars merge into one batch. The style and paint come from the variant and
// the place, so neighbours differ; a model that cannot be loaded leaves only the collider.
void PropBuilder::Car(engine::SceneObject& o, int variant) {
    struct Style {
        const char* model;
        glm::vec3 size;
    };
    // The size feeds the collider and does not scale the model, so it has to be kept in step with
    // the model's real dimensions.
    static const Style kStyles[] = {{"models/Car_Hatchback.gltf", {1.75f, 1.55f, 3.9f}},
                                    {"models/Car_Saloon.gltf", {1.8f, 1.55f, 4.6f}},
                                    {"models/Car_Van.gltf", {1.95f, 2.2f, 4.9f}},
                                    {"models/Car_Taxi.gltf", {1.8f, 1.55f, 4.6f}}};
    const glm::vec3 at = o.Transform().Position();
    // Mixes the variant with the one-metre cell the car stands in, so the same place gives the
    // same car on each build. Floored values pass through int32_t because converting a negative
    // float straight to unsigned is undefined; x = -3.2 becomes -4, then wraps to 4294967292.
    const uint32_t h = (uint32_t(variant) + 1u) * 2654435761u ^
                       uint32_t(int32_t(std::floor(at.x))) * 40503u ^
                       uint32_t(int32_t(std::floor(at.z))) * 9973u;
    // Uses bits 8 and 9, while the paint below uses bits 16 and up, so the two choices draw on
    // different bits. The 4 must equal the number of styles.
    const Style& style = kStyles[(h >> 8) % 4];
    // Must come before the load, whose failure returns early.
    city_.AddBox(o, {0, style.size.y * 0.5f, 0}, style.size);
    const std::shared_ptr<engine::Model> model = engine::Assets::Load<engine::Model>(style.model);
    if (!model) return;  // the loader has reported it
    std::vector<int> paints;
    // Mesh nodes named "Body_..." are alternative paint jobs of one car; their indices are
    // gathered so that a single one is drawn.
    for (size_t i = 0; i < model->nodes.size(); ++i)
        if (model->nodes[i].mesh >= 0 && model->nodes[i].name.rfind("Body_", 0) == 0)
            paints.push_back(int(i));
    // With no such node, -1 matches no index and the remainder by zero is avoided.
    const int paint = paints.empty() ? -1 : paints[(h >> 16) % paints.size()];
    for (size_t i = 0; i < model->nodes.size(); ++i) {
        const engine::ModelNode& node = model->nodes[i];
        if (node.mesh < 0 || (node.name.rfind("Body_", 0) == 0 && int(i) != paint)) continue;
        // The part's pose in the model: its node and every parent above it.
        glm::mat4 pose(1.0f);
        // Climbs from the node to its root, multiplying each parent on the left, so a point goes
        // through the node's own transform first and the root's last. A negative parent ends the
        // climb.
        for (int n = int(i); n >= 0; n = model->nodes[size_t(n)].parent) {
            const engine::ModelNode& up = model->nodes[size_t(n)];
            pose = glm::translate(glm::mat4(1.0f), up.position) * glm::mat4_cast(up.rotation) *
                   glm::scale(glm::mat4(1.0f), up.scale) * pose;
        }
        for (const engine::ModelPrimitive& part : model->meshes[size_t(node.mesh)].primitives) {
            // Pieces hang straight under the prop rather than under each other, so each needs its
            // whole pose; the fourth column is the position.
            engine::SceneObject& piece =
                city_.Part(o, node.name, part.mesh, "Vehicles/Palette", glm::vec3(pose[3]));
            piece.Transform().SetLocalRotation(glm::quat_cast(glm::mat3(pose)));
        }
    }
}

void PropBuilder::Fountain(engine::SceneObject& o, int variant) {
    const float r = variant == 0 ? 4.0f : 5.0f;
    Shape(o, "Basin", Cylinder(r, 0.6f, 24), PropColour::Stone, {0, 0.3f, 0});
    // The water's top is at 0.63 and the basin's at 0.6, so the two surfaces do not coincide.
    Shape(o, "Water", Cylinder(r - 0.35f, 0.06f, 24), PropColour::Water, {0, 0.6f, 0});
    Shape(o, "Column", Cylinder(0.4f, 2.2f, 12), PropColour::Stone, {0, 1.1f, 0});
    Shape(o, "Bowl", Cylinder(1.3f, 0.25f, 16), PropColour::Stone, {0, 2.2f, 0});
    city_.AddBox(o, {0, 0.5f, 0}, {2 * r, 1.0f, 2 * r});
}

}  // namespace city
