/*
 * Checks how glTF text becomes a Model and how a Model becomes scene objects. TinyGltf builds a
 * small valid document in memory, JSON in doc and binary data in bin, and a test may change either
 * one before Text() joins them into a single string for ParseModel. The loading tests compare the
 * parsed result with values worked out by hand, then spoil one thing at a time and look for the
 * file name and the faulty item in the error. The instance test puts its own Model loader in
 * place, spawns the model in a World and looks at the renderers that appear.
 */
#include <cstring>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/model_instance.h"
#include "platform/render/components/skinned_mesh_renderer.h"
#include "platform/render/model/model.h"
#include "platform/render/model/model_assets.h"
#include "platform/render/register_render_components.h"
#include "platform/render/render_log.h"

namespace engine {
namespace {

using nlohmann::json;

// Packs three bytes into 24 bits and cuts those into four 6-bit digits. A tail of one byte gives
// two digits and "==", a tail of two gives three digits and "=". For example "M" is 77: 77 >> 2 is
// digit 19 (T), the low two bits moved up make 16 (Q), so the result is "TQ==".
std::string Base64(const std::string& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Going through uint8_t keeps bytes from 0x80 up from being sign-extended where char is
        // signed, which would spill ones into the higher digits.
        const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 |
                           uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) out += kDigits[(n >> (6 * k)) & 63];
    }
    if (i < bytes.size()) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// A small skinned model written in code: "Rig" holds the bone "Upper" (with the child bone
// "Lower") and the skinned node "Skinned"; one triangle follows both bones; the clip "Wave"
// moves "Upper" (linear) and turns "Lower" (step).
struct TinyGltf {
    json doc;
    std::string bin;

    // Appends values to bin and describes them with one new buffer view and one new accessor,
    // whose index it returns. Each call adds exactly one of both, so a view and its accessor have
    // the same index. The count is in elements, not scalars: nine floats read as VEC3 are 3.
    template <class T>
    int Accessor(const std::vector<T>& values, int componentType, const char* type, size_t count) {
        while (bin.size() % 4) bin += '\0';
        // Taken after the padding, so each view starts at a multiple of 4, which glTF's alignment
        // rule asks of float data. The 6 bytes of indices, for example, are followed by two zero
        // bytes before the matrices.
        const size_t offset = bin.size();
        bin.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
        doc["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
        json a = {{"bufferView", doc["bufferViews"].size() - 1},
                  {"componentType", componentType},
                  {"type", type},
                  {"count", count}};
        doc["accessors"].push_back(a);
        return int(doc["accessors"].size() - 1);
    }

    // The parts refer to each other by array position, so the order here fixes the numbers used
    // further down and in the tests: Rig is node 0, Upper 1, Lower 2 and Skinned 3.
    TinyGltf() {
        doc["asset"] = {{"version", "2.0"}};
        doc["scene"] = 0;
        // json::array is spelled out because nlohmann guesses from plain braces, and a list whose
        // items are all pairs starting with a string would become an object.
        doc["scenes"] = json::array({{{"nodes", {0}}}});
        doc["nodes"] = json::array({
            {{"name", "Rig"}, {"children", {1, 3}}},
            {{"name", "Upper"}, {"translation", {1, 2, 3}}, {"children", {2}}},
            {{"name", "Lower"},
             {"translation", {0, 1, 0}},
             {"rotation", {0, 0, 0.70710678, 0.70710678}}},
            {{"name", "Skinned"}, {"mesh", 0}, {"skin", 0}},
        });
        const int position =
            Accessor(std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}, 5126, "VEC3", 3);
        // glTF requires min and max on the accessor that POSITION uses; these are the bounds of
        // the three vertices.
        doc["accessors"][position]["min"] = {0, 0, 0};
        doc["accessors"][position]["max"] = {1, 1, 1};
        const int uv = Accessor(std::vector<float>{0, 0, 1, 0, 0, 0.25f}, 5126, "VEC2", 3);
        // Joint numbers count within the skin's joints list, not among the nodes: 0 is node 1 and
        // 1 is node 2. Each vertex has four slots, and the unused ones keep weight 0.
        const int joints =
            Accessor(std::vector<uint8_t>{0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0}, 5121, "VEC4", 3);
        const int weights =
            Accessor(std::vector<float>{0.25f, 0.75f, 0, 0, 0.25f, 0.75f, 0, 0, 1, 0, 0, 0}, 5126,
                     "VEC4", 3);
        const int indices = Accessor(std::vector<uint16_t>{0, 1, 2}, 5123, "SCALAR", 3);
        doc["meshes"] = json::array({{{"name", "Tri"},
                                      {"primitives",
                                       {{{"attributes",
                                          {{"POSITION", position},
                                           {"TEXCOORD_0", uv},
                                           {"JOINTS_0", joints},
                                           {"WEIGHTS_0", weights}}},
                                         {"indices", indices},
                                         {"material", 0}}}}}});
        // Base colour factors in glTF are linear. Green 0.2140 is about 0.5 in sRGB: 1.055 *
        // 0.2140^(1/2.4) - 0.055.
        doc["materials"] = json::array(
            {{{"name", "Paint"},
              {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.2140, 0.0, 1.0}}}}}});
        std::vector<float> identities;
        // Entries 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so this writes one identity
        // matrix for each of the two joints.
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 16; ++k) identities.push_back(k % 5 == 0 ? 1.0f : 0.0f);
        doc["skins"] =
            json::array({{{"name", "Bones"},
                          {"joints", {1, 2}},
                          {"inverseBindMatrices", Accessor(identities, 5126, "MAT4", 2)}}});
        const int times = Accessor(std::vector<float>{0, 1}, 5126, "SCALAR", 2);
        const int moves = Accessor(std::vector<float>{1, 2, 3, 2, 2, 3}, 5126, "VEC3", 2);
        // Quaternions are stored x, y, z, w: first no rotation, then a half turn about y.
        const int turns = Accessor(std::vector<float>{0, 0, 0, 1, 0, 1, 0, 0}, 5126, "VEC4", 2);
        // The first sampler names no interpolation, which in glTF means linear.
        doc["animations"] =
            json::array({{{"name", "Wave"},
                          {"samplers",
                           {{{"input", times}, {"output", moves}},
                            {{"input", times}, {"output", turns}, {"interpolation", "STEP"}}}},
                          {"channels",
                           {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}},
                            {{"sampler", 1}, {"target", {{"node", 2}, {"path", "rotation"}}}}}}}});
    }

    // Adds the buffer to a copy, so doc itself never gets a "buffers" entry, and the length and
    // data come from bin as it is at the time of the call. Edits to bin made earlier are therefore
    // included.
    std::string Text() {
        json d = doc;
        d["buffers"] =
            json::array({{{"byteLength", bin.size()},
                          {"uri", "data:application/octet-stream;base64," + Base64(bin)}}});
        return d.dump();
    }
};

TEST(ModelLoading, KeepsTheTreeNamesSkinClipAndMirrorsIntoTheGamesAxes) {
    TinyGltf gltf;
    std::string error;
    const auto model = ParseModel(gltf.Text(), "models/Tiny.gltf", error);
    ASSERT_TRUE(model) << error;

    ASSERT_EQ(model->nodes.size(), 4u);
    EXPECT_EQ(model->roots, std::vector<int>{0});
    EXPECT_EQ(model->nodes[1].name, "Upper");
    EXPECT_EQ(model->nodes[1].parent, 0);
    EXPECT_EQ(model->nodes[2].parent, 1);
    EXPECT_EQ(model->nodes[0].children, (std::vector<int>{1, 3}));
    EXPECT_EQ(model->FindNode("Skinned"), 3);
    // glTF's +x is the game's -x: positions flip x, rotations flip their y and z parts.
    EXPECT_EQ(model->nodes[1].position, glm::vec3(-1, 2, 3));
    // Lower's rotation is a quarter turn about z, so only the z flip shows here; the flip of y is
    // seen in the clip's second turn key below.
    const glm::quat r = model->nodes[2].rotation;
    EXPECT_NEAR(r.z, -0.70710678f, 1e-5f);
    EXPECT_NEAR(r.w, 0.70710678f, 1e-5f);

    ASSERT_EQ(model->meshes.size(), 1u);
    const Mesh& mesh = *model->meshes[0].primitives[0].mesh;
    EXPECT_EQ(mesh.Vertices()[0].position, glm::vec3(-1, 0, 0));
    // Mirroring a single axis turns a triangle inside out, so two of its indices have to be
    // swapped to undo that.
    EXPECT_EQ(mesh.Indices(), (std::vector<uint32_t>{0, 2, 1})) << "winding kept outward";
    EXPECT_NEAR(mesh.Vertices()[2].uv.y, 0.75f, 1e-6f) << "v counted from the bottom";
    // The primitive has no NORMAL attribute, so the loader has to work the normals out.
    EXPECT_NEAR(glm::length(mesh.Vertices()[0].normal), 1.0f, 1e-5f) << "normals made";
    ASSERT_TRUE(mesh.IsSkinned());
    EXPECT_EQ(mesh.Skin()[0].joints, glm::u16vec4(0, 1, 0, 0));
    EXPECT_EQ(mesh.Skin()[0].weights, glm::vec4(0.25f, 0.75f, 0, 0));
    EXPECT_EQ(mesh.MaxJoint(), 1);
    EXPECT_EQ(model->meshes[0].primitives[0].material, 0);
    EXPECT_NEAR(model->materials[0]->Color().g, 0.5f, 0.01f) << "linear colour shown as sRGB";

    ASSERT_EQ(model->skins.size(), 1u);
    EXPECT_EQ(model->skins[0]->joints, (std::vector<int>{1, 2}));
    // With identity inverse bind matrices, the two vertices that follow joint 1 lie at distance 1
    // from its origin, which is above this bound.
    EXPECT_GT(model->skins[0]->jointReach[1], 0.9f);

    const AnimationClip* clip = model->FindClip("Wave");
    ASSERT_TRUE(clip);
    // The last key of both channels is at time 1.
    EXPECT_FLOAT_EQ(clip->length, 1.0f);
    const BoneTrack* upper = clip->FindTrack("Upper");
    ASSERT_TRUE(upper);
    ASSERT_EQ(upper->position.size(), 2u);
    EXPECT_EQ(upper->position[1].value, glm::vec3(-2, 2, 3));
    EXPECT_EQ(upper->positionInterpolation, KeyInterpolation::Linear);
    const BoneTrack* lower = clip->FindTrack("Lower");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->rotationInterpolation, KeyInterpolation::Step);
    EXPECT_NEAR(lower->rotation[1].value.y, -1.0f, 1e-6f);
}

// One way to break a good model. The expected text is searched for anywhere in the error, so it
// may be only a part of the message.
struct BadCase {
    const char* what;
    std::function<void(TinyGltf&)> spoil;
    const char* expected;
};

TEST(ModelLoading, BadFilesFailWithTheFileAndTheItem) {
    const BadCase cases[] = {
        {"accessor that does not exist",
         [](TinyGltf& g) { g.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 99; },
         "mesh 0 \"Tri\" primitive 0 POSITION: accessor 99 does not exist"},
        {"buffer view past its buffer",
         [](TinyGltf& g) { g.doc["bufferViews"][0]["byteLength"] = 4000; },
         "runs past the end of buffer 0"},
        {"too many joints",
         [](TinyGltf& g) {
             // The new nodes get numbers 4 to 132, which the joints list below then names. The
             // skin still has only 2 matrices, yet the joint limit is what must be reported.
             for (int i = 0; i < 129; ++i) g.doc["nodes"].push_back({{"name", "B"}});
             json joints = json::array();
             for (int i = 0; i < 129; ++i) joints.push_back(4 + i);
             g.doc["skins"][0]["joints"] = joints;
         },
         "skin 0 \"Bones\": has 129 joints; at most 128 are supported"},
        {"inverse bind matrices for other joints",
         [](TinyGltf& g) { g.doc["skins"][0]["joints"] = {1}; },
         "has 2 inverse bind matrices for 1 joints"},
        {"vertex naming a joint the skin lacks",
         [](TinyGltf& g) {
             g.doc["skins"][0]["joints"] = {1};
             // With the matrices left in, their count would not match the single joint, as in the
             // case before; removing them lets the vertex check be the one that fails.
             g.doc["skins"][0].erase("inverseBindMatrices");
         },
         "node 3 \"Skinned\": mesh vertex 0 names joint 1, but skin 0 has 1 joints"},
        {"an extension it cannot read",
         [](TinyGltf& g) { g.doc["extensionsRequired"] = {"KHR_draco_mesh_compression"}; },
         "extensionsRequired: needs KHR_draco_mesh_compression, which is not supported"},
        {"node with two parents",
         [](TinyGltf& g) {
             // Node 2 is already a child of node 1.
             g.doc["nodes"][0]["children"] = {1, 2, 3};
         },
         "node 2 has more than one parent"},
    };
    for (const BadCase& c : cases) {
        // A fresh model for each case, so the faults do not add up.
        TinyGltf gltf;
        c.spoil(gltf);
        std::string error;
        EXPECT_FALSE(ParseModel(gltf.Text(), "models/Bad.gltf", error)) << c.what;
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the message begins with the file name.
        EXPECT_EQ(error.rfind("models/Bad.gltf: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }

    // Indices beyond the vertices: rewrite the index accessor's data.
    TinyGltf gltf;
    const int indices = gltf.doc["meshes"][0]["primitives"][0]["indices"];
    // The accessor's number also serves as the view's number, since Accessor() adds one of each
    // per call.
    const size_t offset = gltf.doc["bufferViews"][indices]["byteOffset"];
    const uint16_t seven = 7;
    // Indices are two bytes wide, so offset + 4 is the third one, at position 2. It changes from 2
    // to 7 while the primitive has 3 vertices.
    std::memcpy(&gltf.bin[offset + 4], &seven, 2);
    std::string error;
    EXPECT_FALSE(ParseModel(gltf.Text(), "models/Bad.gltf", error));
    EXPECT_NE(error.find("primitive 0: index 7 (at 2) is out of range: the primitive has 3"),
              std::string::npos)
        << error;

    const std::string good = TinyGltf().Text();
    for (const auto& [what, bytes] :
         {std::pair<const char*, std::string>{"not glTF", "this is not a model"},
          {"truncated", good.substr(0, good.size() / 2)},
          {"empty", ""}}) {
        std::string e;
        EXPECT_FALSE(ParseModel(bytes, "models/Bad.gltf", e)) << what;
        EXPECT_EQ(e.rfind("models/Bad.gltf: not a readable glTF 2.0 file", 0), 0u)
            << what << ": " << e;
    }

    std::string missing;
    EXPECT_FALSE(LoadModelFile("models/NoSuchModel.gltf", missing));
    EXPECT_NE(missing.find("models/NoSuchModel.gltf"), std::string::npos) << missing;
    // The error expected here is about the name itself, not about a file that could not be found.
    EXPECT_FALSE(LoadModelFile("../outside.gltf", missing));
    EXPECT_NE(missing.find("not a valid asset name"), std::string::npos) << missing;
}

TEST(ModelLoading, BuffersOutsideTheAssetsFolderAreRefused) {
    TinyGltf gltf;
    // The buffer entry exists only in the finished text, so that is parsed again to change its
    // uri.
    json doc = json::parse(gltf.Text());
    doc["buffers"][0]["uri"] = "../../../../etc/passwd";
    std::string error;
    EXPECT_FALSE(ParseModel(doc.dump(), "models/Bad.gltf", error));
    EXPECT_NE(error.find("models/Bad.gltf"), std::string::npos) << error;
}

// A model's rigid nodes get mesh renderers drawing their mesh with the model's material, its
// skinned nodes skinned renderers bound to the bone objects.
TEST(ModelInstances, NodesBecomeObjectsWithTheirRenderers) {
    TinyGltf gltf;
    // Prop is pushed next and becomes node 4; its mesh 1 is the copy appended below.
    gltf.doc["nodes"][0]["children"].push_back(4);
    gltf.doc["nodes"].push_back({{"name", "Prop"}, {"mesh", 1}, {"translation", {0, 0, 2}}});
    json rigid = gltf.doc["meshes"][0];
    rigid["name"] = "Rigid";
    // Without joints and weights the copy is a rigid mesh, though it still uses the same accessors
    // and material as the skinned one.
    rigid["primitives"][0]["attributes"].erase("JOINTS_0");
    rigid["primitives"][0]["attributes"].erase("WEIGHTS_0");
    gltf.doc["meshes"].push_back(rigid);
    std::string error;
    const std::shared_ptr<Model> tiny = ParseModel(gltf.Text(), "models/Tiny.gltf", error);
    ASSERT_TRUE(tiny) << error;

    World world;
    RegisterRenderComponents(world.GetRegistry());
    // The lambda holds its own shared pointer, so the model lives as long as the loader does. Any
    // other name gives null.
    Assets::SetLoader<Model>("model", [tiny](const std::string& name) {
        return name == "models/Tiny.gltf" ? tiny : nullptr;
    });
    SceneObject* root = world.CreateObject("Thing");
    // The object stays inactive until the component has its model name, so activation finds the
    // name in place.
    root->SetActive(false);
    root->AddComponent<ModelInstance>()->model.SetName("models/Tiny.gltf");
    root->SetActive(true);

    engine::Transform* prop = root->Transform().Find("Rig/Prop");
    ASSERT_TRUE(prop);
    EXPECT_EQ(prop->LocalPosition(), glm::vec3(0, 0, 2));
    auto* mesh = prop->Object().GetComponent<MeshRenderer>();
    ASSERT_TRUE(mesh);
    // Compares pointers: the renderer must share the model's mesh, not hold an equal copy.
    EXPECT_EQ(mesh->SharedMesh(), tiny->meshes[1].primitives[0].mesh);
    EXPECT_EQ(mesh->SharedMaterial(), tiny->materials[0]);

    engine::Transform* skinnedNode = root->Transform().Find("Rig/Skinned");
    ASSERT_TRUE(skinnedNode);
    auto* skinned = skinnedNode->Object().GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(skinned);
    ASSERT_EQ(skinned->bones.size(), 2u);
    // Bones follow the order of the skin's joints list, {1, 2}, so slot 1 is Lower, and it must be
    // the object under this very root.
    EXPECT_EQ(skinned->bones[1].Get(), &root->Transform().Find("Rig/Upper/Lower")->Object());
    EXPECT_EQ(skinned->SharedMaterial(), tiny->materials[0]);
    world.Shutdown();
    // The loader set above is not part of the World and would still answer in later tests if it
    // were not replaced.
    InstallModelAssetLoaders();
}

}  // namespace
}  // namespace engine
