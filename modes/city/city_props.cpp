#include <fmt/format.h>

#include "modes/city/city_builder.h"
#include "platform/engine/scene_object.h"

namespace city {
namespace {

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

const char* const kPaints[] = {"City/CarRed",   "City/CarBlue",   "City/CarWhite",
                               "City/CarBlack", "City/CarYellow", "City/CarSilver"};

}  // namespace

engine::SceneObject& PropBuilder::Shape(engine::SceneObject& o, const char* name,
                                        const engine::PrimitiveShape& shape,
                                        const std::string& material, glm::vec3 at,
                                        glm::vec3 euler) {
    return city_.Part(o, name, engine::BuildPrimitive(shape), material, at, euler);
}

void PropBuilder::Build(const Prop& prop, engine::SceneObject& parent) {
    static const char* const kNames[] = {"LampPost", "TrafficLight", "Tree",
                                         "Bench",    "ParkedCar",    "Fountain"};
    engine::SceneObject& o = city_.Child(parent, kNames[int(prop.kind)], prop.position);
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
    Shape(o, "Base", Box({0.34f, 0.6f, 0.34f}), "City/MetalDark", {0, 0.3f, 0});
    Shape(o, "Pole", Cylinder(0.08f, h, 8), "City/MetalDark", {0, h * 0.5f, 0});
    if (variant == 0) {
        Shape(o, "Arm", Box({0.08f, 0.08f, 1.7f}), "City/MetalDark", {0, h - 0.1f, 0.8f});
        Shape(o, "Head", Box({0.34f, 0.14f, 0.7f}), "City/MetalDark", {0, h - 0.12f, 1.6f});
        Shape(o, "Light", Box({0.26f, 0.04f, 0.56f}), "City/LampGlow", {0, h - 0.2f, 1.6f});
    } else {
        Shape(o, "Globe", Sphere(0.28f), "City/LampGlow", {0, h + 0.2f, 0});
    }
    city_.AddBox(o, {0, h * 0.5f, 0}, {0.3f, h, 0.3f});
}

void PropBuilder::TrafficLight(engine::SceneObject& o) {
    Shape(o, "Pole", Cylinder(0.09f, 3.6f, 8), "City/MetalDark", {0, 1.8f, 0});
    Shape(o, "Housing", Box({0.36f, 1.05f, 0.3f}), "City/MetalDark", {0, 3.9f, 0});
    Shape(o, "Red", Sphere(0.12f, 8), "City/SignalRed", {0, 4.22f, 0.15f});
    Shape(o, "Amber", Sphere(0.12f, 8), "City/MetalDark", {0, 3.9f, 0.15f});
    Shape(o, "Green", Sphere(0.12f, 8), "City/MetalDark", {0, 3.58f, 0.15f});
    city_.AddBox(o, {0, 2.2f, 0}, {0.3f, 4.4f, 0.3f});
}

void PropBuilder::Tree(engine::SceneObject& o, int variant) {
    const float s = 0.85f + 0.2f * float(variant);
    const char* leaves = "City/Leaves";
    Shape(o, "Trunk", Cylinder(0.16f * s, 3.2f * s, 7), "City/Wood", {0, 1.6f * s, 0});
    Shape(o, "Crown", Sphere(1.9f * s), leaves, {0, 4.3f * s, 0});
    Shape(o, "Crown2", Sphere(1.3f * s, 8), leaves, {0.8f * s, 5.3f * s, -0.3f * s});
    city_.AddBox(o, {0, 1.6f * s, 0}, {0.4f * s, 3.2f * s, 0.4f * s});
}

void PropBuilder::Bench(engine::SceneObject& o) {
    Shape(o, "Seat", Box({1.8f, 0.07f, 0.46f}), "City/Wood", {0, 0.46f, 0});
    Shape(o, "Back", Box({1.8f, 0.4f, 0.06f}), "City/Wood", {0, 0.78f, -0.22f});
    for (float x : {-0.75f, 0.75f})
        Shape(o, "Leg", Box({0.07f, 0.46f, 0.46f}), "City/MetalDark", {x, 0.23f, 0});
    city_.AddBox(o, {0, 0.5f, 0}, {1.8f, 1.0f, 0.5f});
}

void PropBuilder::Car(engine::SceneObject& o, int variant) {
    const char* paint = kPaints[variant % 6];
    Shape(o, "Body", Box({1.8f, 0.62f, 4.3f}), paint, {0, 0.62f, 0});
    Shape(o, "Cabin", Box({1.62f, 0.56f, 2.2f}), "City/CarGlass", {0, 1.2f, -0.2f});
    Shape(o, "Top", Box({1.5f, 0.06f, 1.9f}), paint, {0, 1.5f, -0.25f});
    for (float x : {-0.82f, 0.82f})
        for (float z : {-1.35f, 1.35f})
            Shape(o, "Wheel", Cylinder(0.34f, 0.26f, 10), "City/CarBlack", {x, 0.34f, z},
                  {0, 0, 90});
    Shape(o, "Lights", Box({1.5f, 0.12f, 0.04f}), "City/LampGlow", {0, 0.74f, 2.15f});
    Shape(o, "Tail", Box({1.5f, 0.12f, 0.04f}), "City/SignalRed", {0, 0.74f, -2.15f});
    city_.AddBox(o, {0, 0.8f, 0}, {1.8f, 1.6f, 4.3f});
}

void PropBuilder::Fountain(engine::SceneObject& o, int variant) {
    const float r = variant == 0 ? 4.0f : 5.0f;
    Shape(o, "Basin", Cylinder(r, 0.6f, 24), "City/Concrete", {0, 0.3f, 0});
    Shape(o, "Water", Cylinder(r - 0.35f, 0.06f, 24), "City/Water", {0, 0.6f, 0});
    Shape(o, "Column", Cylinder(0.4f, 2.2f, 12), "City/Concrete", {0, 1.1f, 0});
    Shape(o, "Bowl", Cylinder(1.3f, 0.25f, 16), "City/Concrete", {0, 2.2f, 0});
    city_.AddBox(o, {0, 0.5f, 0}, {2 * r, 1.0f, 2 * r});
}

}  // namespace city
