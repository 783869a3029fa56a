/*
 * Registers a light with its world's render service while it is enabled and hands over its
 * settings as plain data when asked. Lights of every type register, but ProvideLight answers only
 * for directional ones, so the others have no effect on the picture.
 */
#include "platform/render/components/light.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/render/components/renderer.h"
#include "platform/render/render_service.h"

namespace engine {

void DescribeEnum(EnumBuilder<LightType>& e) {
    e.Name("LightType")
        .Value("Directional", LightType::Directional)
        .Value("Point", LightType::Point)
        .Value("Spot", LightType::Spot);
}

void DescribeEnum(EnumBuilder<LightShadows>& e) {
    e.Name("LightShadows")
        .Value("None", LightShadows::None)
        .Value("Hard", LightShadows::Hard)
        .Value("Soft", LightShadows::Soft);
}

void Light::Describe(TypeBuilder<Light>& t) {
    t.Name("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Range(0, 1)
        .Field("shadowDistance", &Light::shadowDistance)
        .Field("shadowBias", &Light::shadowBias);
}

// The type is checked once, at wake-up; the warning does not stop the light from registering
// later.
void Light::Awake() {
    if (type != LightType::Directional)
        Log::Warn("Light on \"{}\": only directional lights are drawn; this one is ignored",
                  ObjectPath(Object()));
}

void Light::OnEnable() {
    RenderService::Of(GetWorld()).Add(this);
}
void Light::OnDisable() {
    RenderService::Of(GetWorld()).Remove(this);
}

// For other types the caller's data is left untouched, so it may be read only after a true result.
bool Light::ProvideLight(DirectionalLightData& light) const {
    if (type != LightType::Directional) return false;
    light = Data();
    return true;
}

DirectionalLightData Light::Data() const {
    DirectionalLightData d;
    d.enabled = type == LightType::Directional;
    // Read from the transform on each call, so a turned object gives its new direction.
    d.direction = Transform().Forward();
    d.color = glm::vec3(color.r, color.g, color.b);
    d.intensity = intensity;
    // Hard and Soft both become true here.
    d.shadows = shadows != LightShadows::None;
    d.shadowStrength = shadowStrength;
    d.shadowDistance = shadowDistance;
    d.shadowBias = shadowBias;
    return d;
}

}  // namespace engine
