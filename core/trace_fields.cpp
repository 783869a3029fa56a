/*
 * Builds trace lines as JSON objects from a list of named provider functions. Features register a
 * name and a function through Add; Line then calls the functions in list order against the current
 * world and serialises the results behind the time key. The core set reads from two places: the
 * scene, through its game manager and tagged hero, and the player configuration held by
 * ManagerVars. The JSON type keeps insertion order, so list order becomes key order.
 */
#include "core/trace_fields.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/manager_vars.hpp"
#include "core/run_config.hpp"
#include "platform/engine/world.h"

namespace {

using BaseMonoManager::GameManager;
using Json = nlohmann::ordered_json;

// Millimetres are plenty for a trace, and keep the lines short and stable.
double Rounded(double value) {
    // Keeps three decimals: 1.23456 scales to 1234.56, rounds to 1235 and comes back as 1.235.
    return std::round(value * 1000.0) / 1000.0;
}

// The scene's game manager, if it has one (a trace never makes one).
GameManager* SceneManager(engine::World& world) {
    return world.FindObjectOfType<GameManager>();
}

// The manager's player comes first; the tag lookup covers a scene without a manager and a manager
// that has no player.
engine::SceneObject* Hero(engine::World& world) {
    GameManager* manager = SceneManager(world);
    if (manager && manager->Player()) return manager->Player();
    return world.FindWithTag("Player");
}

const ManagerVars::PlayerConfig& Player() {
    return ManagerVars::GetManagerVars().playerConfig;
}

}  // namespace

void TraceFields::Add(std::string name, Provider provider) {
    auto same = [&](const Field& f) { return f.name == name; };
    if (auto it = std::find_if(fields_.begin(), fields_.end(), same); it != fields_.end()) {
        it->provider = std::move(provider);
        return;
    }
    // name is moved here, after the search has finished, because the lambda above compares through
    // a reference to it.
    fields_.push_back({std::move(name), std::move(provider)});
}

std::vector<std::string> TraceFields::Names() const {
    std::vector<std::string> names;
    names.reserve(fields_.size());
    for (const Field& f : fields_) names.push_back(f.name);
    return names;
}

std::string TraceFields::Line(engine::World& world, double t) const {
    Json line;
    line["t"] = Rounded(t);
    for (const Field& f : fields_) line[f.name] = f.provider(world);
    return line.dump();
}

void RegisterCoreTraceFields(TraceFields& fields) {
    fields.Add("scene", [](engine::World& world) { return world.SceneName(); });
    fields.Add("mode", [](engine::World&) {
        return std::string(GameTypeName(ManagerVars::GetManagerVars().gameType));
    });
    // The return type is spelled out because the two returns differ: nullptr becomes JSON null,
    // the braced pairs become an object.
    fields.Add("hero", [](engine::World& world) -> nlohmann::json {
        engine::SceneObject* hero = Hero(world);
        if (!hero) return nullptr;
        const glm::vec3 p = hero->Transform().Position();
        return {{"x", Rounded(p.x)}, {"y", Rounded(p.y)}, {"z", Rounded(p.z)}};
    });
    // Player() is called when a line is built, not at registration, so the value is current.
    fields.Add("hp", [](engine::World&) { return Player().HP; });
    fields.Add("coins", [](engine::World&) { return Player().coin; });
    fields.Add("exp", [](engine::World&) { return Player().playerExp; });
    fields.Add("level", [](engine::World&) { return Player().playerLv; });
    fields.Add("crime", [](engine::World&) { return Player().playerCirValue; });
    fields.Add("crimeLevel", [](engine::World&) { return Player().playerCirLv; });
    fields.Add("enemies", [](engine::World& world) {
        GameManager* manager = SceneManager(world);
        // Written as 0L to agree with the cast below, since a lambda without a declared return
        // type needs matching returns.
        if (!manager) return 0L;
        return static_cast<long>(std::count_if(manager->enemyList.begin(), manager->enemyList.end(),
                                               [](const auto& enemy) { return bool(enemy); }));
    });
    fields.Add("kills", [](engine::World& world) {
        GameManager* manager = SceneManager(world);
        return manager ? manager->Kills() : 0;
    });
}
