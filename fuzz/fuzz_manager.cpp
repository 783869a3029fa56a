// The configuration asset "Manager": a tree either loads or fails with a load error naming the
// file and path; a loaded tree, written out, loads again and writes the same.
#include "core/manager_vars.hpp"
#include "fuzz/fuzz_support.h"
#include "platform/engine/json_text.h"
#include "platform/engine/load_error.h"
#include "platform/engine/log.h"
#include "platform/engine/record_io.h"
#include "platform/render/material_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const std::string file = "assets/Manager.json";
    ManagerVars vars;
    try {
        vars = ManagerVars::FromJson(engine::ParseJsonText(fuzz::Text(data, size), file), file);
    } catch (const engine::LoadError& e) {
        fuzz::Require(fuzz::StartsWith(e.what(), file + ": at /"),
                      std::string("a load error names the file and path: ") + e.what());
        return 0;
    }
    const nlohmann::json written = engine::WriteRecord(vars);
    ManagerVars again;
    try {
        again = ManagerVars::FromJson(written, file);
    } catch (const engine::LoadError& e) {
        fuzz::Require(false, std::string("a written tree loads again: ") + e.what());
    }
    fuzz::Require(engine::WriteRecord(again) == written, "a written tree reads back the same");
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuietStderr(true);
    // The same asset loaders as a game run, so texture and sound names resolve as there.
    engine::InstallRenderAssetLoaders();
    return 0;
}
