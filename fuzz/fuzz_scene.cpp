// Scene and template files: every file either builds or fails with a load error that names the
// file and the JSON path; nothing else escapes, and nothing built is left behind.
#include "app/register_game.h"
#include "fuzz/fuzz_support.h"
#include "platform/engine/json_text.h"
#include "platform/engine/load_error.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_build.h"
#include "platform/engine/world.h"

#include <memory>

namespace {

engine::World& TheWorld() {
    static engine::World* world = [] {
        auto* w = new engine::World();
        app::RegisterGameComponents(w->GetRegistry());
        return w;
    }();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    engine::World& world = TheWorld();
    const std::string file = "fuzz.json";
    try {
        nlohmann::json document = engine::ParseJsonText(fuzz::Text(data, size), file);
        // The file's outline says which it is; both are tried when it says neither.
        const bool isTemplate = document.is_object() && document.contains("object");
        engine::SceneBuild build(
            world, file, std::move(document),
            isTemplate ? engine::SceneBuild::Kind::Template : engine::SceneBuild::Kind::Scene);
        build.BuildAll();
        fuzz::Require(build.Fraction() == 1.0f, "a built file is built whole");
    } catch (const engine::LoadError& e) {
        fuzz::Require(fuzz::StartsWith(e.what(), file + ": at /"),
                      std::string("a load error names the file and path: ") + e.what());
    }
    fuzz::Require(world.LiveObjectCount() == 0, "a build leaves no live object behind");
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuietStderr(true);
    return 0;
}
