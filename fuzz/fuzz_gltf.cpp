// glTF 2.0 models: a file loads or fails with a message naming it; a loaded model's indices
// all point inside it and its named nodes are found by name.
#include "fuzz/fuzz_support.h"
#include "platform/engine/log.h"
#include "platform/render/model/model.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const std::string file = "models/Fuzz.gltf";
    std::string error;
    const auto model = engine::ParseModel(fuzz::Text(data, size), file, error);
    if (!model) {
        fuzz::Require(fuzz::StartsWith(error, file), "an error names the file: " + error);
        return 0;
    }
    // Signed counts let the checks below compare with -1, which stands for no parent, mesh or
    // skin; against an unsigned size, -1 would turn into a huge number.
    const int nodes = int(model->nodes.size());
    // Roots, children and joints have no such absent value: with 4 nodes only 0 to 3 pass.
    for (const int root : model->roots) fuzz::Require(root >= 0 && root < nodes, "roots exist");
    for (int i = 0; i < nodes; ++i) {
        const engine::ModelNode& n = model->nodes[i];
        fuzz::Require(n.parent >= -1 && n.parent < nodes, "a parent exists");
        for (const int c : n.children) fuzz::Require(c >= 0 && c < nodes, "children exist");
        fuzz::Require(n.mesh >= -1 && n.mesh < int(model->meshes.size()), "a node's mesh exists");
        fuzz::Require(n.skin >= -1 && n.skin < int(model->skins.size()), "a node's skin exists");
        // Unnamed nodes are left out, and for a name used twice finding either node is enough.
        if (!n.name.empty()) fuzz::Require(model->FindNode(n.name) >= 0, "named nodes are found");
    }
    for (const auto& skin : model->skins)
        for (const int j : skin->joints) fuzz::Require(j >= 0 && j < nodes, "joints exist");
    return 0;
}

// libFuzzer calls this once before the first input, so the log is quiet for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuietStderr(true);
    return 0;
}
