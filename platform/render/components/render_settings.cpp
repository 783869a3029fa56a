/*
 * Publishes a scene's ambient light and fog to the world's render service while the component is
 * enabled. The service gets the values through Data, which builds a new plain struct on each call,
 * so field edits show up the next time it is asked.
 */
#include "platform/render/components/render_settings.h"

#include "platform/render/render_service.h"

namespace engine {

void DescribeEnum(EnumBuilder<FogMode>& e) {
    e.Name("FogMode")
        .Value("Linear", FogMode::Linear)
        .Value("Exponential", FogMode::Exponential)
        .Value("ExponentialSquared", FogMode::ExponentialSquared);
}

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
    t.Name("RenderSettings")
        .Field("ambientLight", &RenderSettings::ambientLight)
        .Field("fog", &RenderSettings::fog)
        .Field("fogMode", &RenderSettings::fogMode)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStartDistance", &RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &RenderSettings::fogEndDistance)
        .Field("fogDensity", &RenderSettings::fogDensity);
}

void RenderSettings::OnEnable() {
    RenderService::Of(GetWorld()).Add(this);
}
// Mirrors OnEnable, so the service does not keep a pointer to a disabled component.
void RenderSettings::OnDisable() {
    RenderService::Of(GetWorld()).Remove(this);
}

EnvironmentData RenderSettings::Data() const {
    EnvironmentData d;
    d.ambient = glm::vec3(ambientLight.r, ambientLight.g, ambientLight.b);
    // The switch decides first: with fog false the mode is ignored and the result is Off. With fog
    // true a mode of Off becomes Linear, so turning fog on always yields a curve.
    d.fog = fog ? (fogMode == FogMode::Off ? FogMode::Linear : fogMode) : FogMode::Off;
    d.fogColor = glm::vec3(fogColor.r, fogColor.g, fogColor.b);
    d.fogStart = fogStartDistance;
    d.fogEnd = fogEndDistance;
    d.fogDensity = fogDensity;
    return d;
}

}  // namespace engine
