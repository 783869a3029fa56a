#pragma once
// The fields of a run's trace (--trace): one JSON object per second of game time, its keys in
// the order they were added. Each feature adds its own keys with Add ("cars", "mission", ...)
// from its registration call, so no single function knows every field.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}  // namespace engine

/// The named fields of a trace line and the providers that fill them.
class TraceFields {
  public:
    /// Fills one field's value for the world as it is now.
    using Provider = std::function<nlohmann::json(engine::World&)>;

    /// Adds a field; adding a name again replaces its provider in place.
    void Add(std::string name, Provider provider);
    /// The names in line order (after "t").
    std::vector<std::string> Names() const;
    /// One line, without the newline: {"t": t, then every field in order}.
    std::string Line(engine::World& world, double t) const;

  private:
    struct Field {
        std::string name;
        Provider provider;
    };
    std::vector<Field> fields_;
};

/// The core fields: "scene", "mode", "hero" ({"x","y","z"} or null), "hp", "coins", "exp",
/// "level", "crime", "crimeLevel", "enemies" (live), "kills".
void RegisterCoreTraceFields(TraceFields& fields);
