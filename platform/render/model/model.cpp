/*
 * Turns the bytes of a glTF asset, text or binary, into the engine's Model: materials, meshes,
 * skins, a node tree and animation clips. LoadModelFile fetches the asset and passes it to
 * ParseModel, where tinygltf parses the container, using callbacks that route files and pictures
 * through the engine's own code. A Reader then walks the parsed data, checks it and converts it,
 * mirroring x in geometry, bind matrices, nodes and keys alike. Its steps run in a fixed order,
 * since later ones use the nodes, meshes and skins of earlier ones. A problem the Reader finds is
 * thrown as ModelError and leaves ParseModel as a null pointer plus an error text.
 */
#include "platform/render/model/model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <tiny_gltf.h>

#include "platform/engine/file_io.h"
#include "platform/engine/paths.h"
#include "platform/render/image.h"
#include "platform/render/rendering_mode.h"

namespace engine {
namespace {

// A bad file: the message is complete ("FILE: ITEM: WHAT").
struct ModelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// glTF is right-handed, the game left-handed: mirroring x maps one onto the other, so a
// model's left hand stays its left hand.
glm::vec3 Mirror(glm::vec3 v) {
    // Serves positions, translations and normals. Scales are not passed through here: they are
    // factors along the axes and stay the same under the mirroring.
    return {-v.x, v.y, v.z};
}
glm::quat Mirror(glm::quat q) {
    // A reflection flips the axis in x and also reverses the sense of the turn, which together
    // negate y and z and keep x. A quarter turn about y thus becomes a quarter turn the other way,
    // while a turn about x is unchanged.
    return {q.w, q.x, -q.y, -q.z};
}
glm::mat4 Mirror(const glm::mat4& m) {
    // The reflection is its own inverse, so multiplying on both sides is a change of basis. On one
    // side only, a reflection would remain in the matrix. A translation of (5, 0, 0) becomes (-5,
    // 0, 0), and the sign of the determinant is kept.
    const glm::mat4 s = glm::mat4(glm::vec4(-1, 0, 0, 0), glm::vec4(0, 1, 0, 0),
                                  glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
    return s * m * s;
}

// glTF colours are linear; the game's colours are authored as seen (sRGB).
float LinearToSrgb(float c) {
    // Clamping keeps negative input away from the curve and limits the result to the 0 to 1 range.
    // Linear 0.5 comes out as about 0.735; 0.002 takes the straight part and gives about 0.026.
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}
glm::vec4 LinearToSrgb(glm::vec4 c) {
    // Alpha is coverage, not light, so it passes through without the curve or the clamp.
    return {LinearToSrgb(c.r), LinearToSrgb(c.g), LinearToSrgb(c.b), c.a};
}

// Components in one element of an accessor. Unknown types give 0, a value ForEachElement turns
// into an error.
int ComponentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        case TINYGLTF_TYPE_MAT2:
            return 4;
        case TINYGLTF_TYPE_MAT3:
            return 9;
        case TINYGLTF_TYPE_MAT4:
            return 16;
        default:
            return 0;
    }
}

// Bytes in one component, or 0 for types the reader does not take, such as doubles; ForEachElement
// refuses those.
size_t ComponentSize(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// Copies the bytes instead of casting the pointer, because an element may start at an address that
// is not aligned for T. The bytes are taken in the machine's own order, which suits glTF's
// little-endian data on little-endian machines.
template <class T>
T ReadRaw(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// Gives one component as a float. Normalized integers are scaled to 0..1 when unsigned and to
// -1..1 when signed: an unsigned byte of 51 becomes 0.2.
float ReadComponent(const unsigned char* p, int componentType, bool normalized) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const float v = float(ReadRaw<int8_t>(p));
            // The signed range has one more negative value than positive ones: -128 / 127 is about
            // -1.008, so both -128 and -127 end up as -1.
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
            const float v = float(ReadRaw<uint8_t>(p));
            return normalized ? v / 255.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            const float v = float(ReadRaw<int16_t>(p));
            return normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            const float v = float(ReadRaw<uint16_t>(p));
            return normalized ? v / 65535.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            // A float holds whole numbers exactly only up to 2^24, so large values are rounded
            // here. Indices reads its accessors as integers and does not come this way.
            return float(ReadRaw<uint32_t>(p));
        default:
            // Only floats are left by now, as ForEachElement rejects component types of unknown
            // size before it hands out any bytes.
            return ReadRaw<float>(p);
    }
}

// Decodes embedded and neighbouring pictures with the game's own decoder.
bool DecodeGltfImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int,
                     int, const unsigned char* bytes, int size, void*) {
    Image decoded;
    std::string error;
    // Embedded pictures have no URI, so error messages name them by index.
    const std::string name = image->uri.empty() ? fmt::format("image {}", index) : image->uri;
    if (!DecodeImage({reinterpret_cast<const char*>(bytes), size_t(size)}, name, decoded, error)) {
        if (err) *err += error;
        return false;
    }
    image->width = decoded.width;
    image->height = decoded.height;
    // These fields describe the decoded pixels to ReadTexture, which accepts only four components
    // of 8 bits.
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(decoded.pixels);
    return true;
}

// Neighbouring buffers and pictures come through the game's file layer, and only from inside
// the assets folder: a model cannot make the game read other files.
std::string SafeAssetName(const std::string& path) {
    // Normalizing comes before the check, so the check sees the name that will be used:
    // "models/a/../wood.png" is judged as "models/wood.png". An empty result means the name was
    // refused.
    const std::string normal = std::filesystem::path(path).lexically_normal().generic_string();
    return IsSafeAssetName(normal) ? normal : std::string();
}

// A refused name is reported as a file that does not exist.
bool AssetFileExists(const std::string& path, void*) {
    const std::string name = SafeAssetName(path);
    return !name.empty() && AssetExists(name);
}

// Takes the place of tinygltf's path expansion. Returning the path as it came means that
// SafeAssetName sees exactly what tinygltf put together from the folder and the URI.
std::string KeepPath(const std::string& path, void*) {
    return path;
}

// Checks the name itself and does not count on AssetFileExists having been asked first. Errors are
// appended, because err may already hold earlier messages.
bool ReadAssetFile(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                   void*) {
    const std::string name = SafeAssetName(path);
    if (name.empty()) {
        if (err) *err += fmt::format("\"{}\" is outside the assets folder", path);
        return false;
    }
    const std::optional<std::string> bytes = ReadAssetText(name);
    if (!bytes) {
        if (err) *err += fmt::format("cannot read {}", AssetPath(name));
        return false;
    }
    out->assign(bytes->begin(), bytes->end());
    return true;
}

// Fills the write slot of the callback set; loading needs no writing, so every request is turned
// down.
bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written";
    return false;
}

// Converts one parsed glTF file. Each material, mesh, skin, node and animation is stored at the
// same index it has in the source, so the file's cross references can be copied as plain numbers
// once they are range-checked. Skipping or reordering an entry would break those references.
class Reader {
  public:
    Reader(const tinygltf::Model& g, std::string file) : g_(g), file_(std::move(file)) {}

    std::shared_ptr<Model> Read() {
        // A file lists here what a loader must understand to show it properly, so an unknown entry
        // stops the load. Quantized meshes need no code of their own, because Floats already
        // converts integer components.
        for (const std::string& extension : g_.extensionsRequired)
            if (extension != "KHR_materials_unlit" && extension != "KHR_mesh_quantization")
                Fail("extensionsRequired",
                     fmt::format("needs {}, which is not supported", extension));
        auto model = std::make_shared<Model>();
        model->file = file_;
        // ReadNodes must come before ReadScene, which looks at parents, and before ReadAnimations,
        // which takes bone names from nodes. BindSkins needs finished meshes, skins and nodes
        // together.
        ReadMaterials(*model);
        ReadMeshes(*model);
        ReadSkins(*model);
        ReadNodes(*model);
        ReadScene(*model);
        BindSkins(*model);
        ReadAnimations(*model);
        return model;
    }

  private:
    // Never returns, so code after a failed check can rely on what was checked. ParseModel catches
    // the exception.
    [[noreturn]] void Fail(std::string_view item, std::string_view what) const {
        throw ModelError(fmt::format("{}: {}: {}", file_, item, what));
    }

    // Range-checked lookup for indices that come from the file. Some callers drop the result and
    // use it purely as a check. Since -1 fails as well, references that may be absent are tested
    // for >= 0 before the call.
    template <class T>
    const T& At(const std::vector<T>& list, int index, std::string_view item,
                std::string_view kind) const {
        if (index < 0 || size_t(index) >= list.size())
            Fail(item,
                 fmt::format("{} {} does not exist (the file has {})", kind, index, list.size()));
        return list[size_t(index)];
    }

    // Calls f(i, bytes) for each element of an accessor after checking every byte it reads is
    // inside its buffer; an accessor without a buffer view reads zeros.
    template <class F>
    void ForEachElement(const tinygltf::Accessor& a, std::string_view item, F f) const {
        const size_t componentSize = ComponentSize(a.componentType);
        const int components = ComponentCount(a.type);
        if (componentSize == 0 || components == 0)
            Fail(item, fmt::format("accessor has unknown component type {} or type {}",
                                   a.componentType, a.type));
        // A sparse accessor replaces some elements from a second list. Reading only the base data
        // would give wrong values without any notice, so it is an error.
        if (a.sparse.isSparse) Fail(item, "sparse accessors are not supported");
        const size_t elementSize = componentSize * size_t(components);
        // One zeroed element is enough, as each call gets the same pointer and only reads from it.
        if (a.bufferView < 0) {
            const std::vector<unsigned char> zeros(elementSize, 0);
            for (size_t i = 0; i < a.count; ++i) f(i, zeros.data());
            return;
        }
        const tinygltf::BufferView& view = At(g_.bufferViews, a.bufferView, item, "buffer view");
        const tinygltf::Buffer& buffer = At(g_.buffers, view.buffer, item, "buffer");
        if (view.byteOffset + view.byteLength > buffer.data.size())
            Fail(item, fmt::format("buffer view {} runs past the end of buffer {} ({} of {} "
                                   "bytes; is the file truncated?)",
                                   a.bufferView, view.buffer, view.byteOffset + view.byteLength,
                                   buffer.data.size()));
        // A stride of 0 means tightly packed elements. Three floats then advance by 12 bytes,
        // whereas in a buffer that interleaves attributes the step might be 32.
        const size_t stride = view.byteStride ? view.byteStride : elementSize;
        if (stride < elementSize)
            Fail(item, fmt::format("buffer view {} has a stride of {} bytes, less than an "
                                   "element's {}",
                                   a.bufferView, stride, elementSize));
        // The last element needs only its own size, not a full stride: three 12-byte elements 32
        // bytes apart span 2 * 32 + 12 = 76 bytes, not 96. An empty accessor is handled apart
        // because count - 1 would wrap around.
        const size_t span = a.count ? stride * (a.count - 1) + elementSize : 0;
        if (a.byteOffset + span > view.byteLength)
            Fail(item, fmt::format("accessor reads {} bytes past the end of buffer view {}",
                                   a.byteOffset + span - view.byteLength, a.bufferView));
        // View and accessor offsets add up: the accessor's offset counts from the start of its
        // view, and the view's from the start of the buffer.
        const unsigned char* base = buffer.data.data() + view.byteOffset + a.byteOffset;
        for (size_t i = 0; i < a.count; ++i) f(i, base + i * stride);
    }

    // An accessor as floats, `components` per element; its type must match.
    std::vector<float> Floats(int index, int components, std::string_view item) const {
        const tinygltf::Accessor& a = At(g_.accessors, index, item, "accessor");
        if (ComponentCount(a.type) != components)
            Fail(item, fmt::format("accessor {} has {} components per element, expected {}", index,
                                   ComponentCount(a.type), components));
        // The result is flat: component c of element i sits at i * components + c, so callers
        // divide the size by the component count to get the number of elements.
        std::vector<float> out(a.count * size_t(components));
        const size_t size = ComponentSize(a.componentType);
        ForEachElement(a, item, [&](size_t i, const unsigned char* p) {
            for (int c = 0; c < components; ++c)
                out[i * components + c] =
                    ReadComponent(p + c * size, a.componentType, a.normalized);
        });
        // NaN makes every ordered comparison false, so it would slip past later range tests such
        // as those on joint numbers and key times. Stopping it here covers all users of Floats.
        for (float v : out)
            if (!std::isfinite(v))
                Fail(item, fmt::format("accessor {} holds a NaN or infinity", index));
        return out;
    }

    // Reads an index accessor, widening one-byte and two-byte unsigned indices to 32 bits. Whether
    // they fit the vertex count is for ReadPrimitive to check.
    std::vector<uint32_t> Indices(int index, std::string_view item) const {
        const tinygltf::Accessor& a = At(g_.accessors, index, item, "accessor");
        if (a.type != TINYGLTF_TYPE_SCALAR || a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
            Fail(item, fmt::format("index accessor {} must hold unsigned integers", index));
        std::vector<uint32_t> out(a.count);
        ForEachElement(a, item, [&](size_t i, const unsigned char* p) {
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    out[i] = ReadRaw<uint8_t>(p);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                    out[i] = ReadRaw<uint16_t>(p);
                    break;
                default:
                    out[i] = ReadRaw<uint32_t>(p);
                    break;
            }
        });
        return out;
    }

    // Builds a Texture from a picture that DecodeGltfImage has already decoded, together with the
    // sampler settings the engine has flags for.
    std::shared_ptr<Texture> ReadTexture(int index, std::string_view item) const {
        const tinygltf::Texture& t = At(g_.textures, index, item, "texture");
        const tinygltf::Image& image = At(g_.images, t.source, item, "image");
        if (image.image.empty() || image.component != 4 || image.bits != 8)
            Fail(item, fmt::format("image {} holds no 8-bit RGBA picture", t.source));
        Image picture;
        picture.width = image.width;
        picture.height = image.height;
        // The pixels are copied, not moved: the parsed model is read-only here, and several
        // textures may share one image.
        picture.pixels = image.image;
        auto texture = Texture::FromImage(
            image.uri.empty() ? fmt::format("{} image {}", file_, t.source) : image.uri,
            std::move(picture));
        // Without a sampler the texture keeps its default filter and wrapping. With one, magFilter
        // alone decides on point filtering and wrapS alone on clamping.
        if (t.sampler >= 0) {
            const tinygltf::Sampler& s = At(g_.samplers, t.sampler, item, "sampler");
            texture->pointFilter = s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST;
            texture->clampToEdge = s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
        }
        return texture;
    }

    // Makes one engine material per glTF material, in order, because primitives refer to them by
    // index.
    void ReadMaterials(Model& model) const {
        for (size_t i = 0; i < g_.materials.size(); ++i) {
            const tinygltf::Material& m = g_.materials[i];
            const std::string item = fmt::format("material {} \"{}\"", i, m.name);
            // Being present is all that counts; the extension has no settings to read.
            const bool unlit = m.extensions.count("KHR_materials_unlit") > 0;
            auto material = std::make_shared<Material>(
                fmt::format("{}#{}", file_,
                            m.name.empty() ? fmt::format("material {}", i) : m.name),
                unlit ? "Unlit" : "Standard");
            const auto& factor = m.pbrMetallicRoughness.baseColorFactor;
            // If the factor does not have four entries, the material keeps the colour it was built
            // with.
            if (factor.size() == 4)
                material->SetColor(LinearToSrgb(glm::vec4(float(factor[0]), float(factor[1]),
                                                          float(factor[2]), float(factor[3]))));
            // The game's four blend modes: glTF names three, "Transparent" (glass: the highlight
            // stays) comes from the material's extras.
            RenderingMode mode = RenderingMode::Opaque;
            // Any alphaMode other than these two leaves the material opaque.
            if (m.alphaMode == "MASK") mode = RenderingMode::Cutout;
            if (m.alphaMode == "BLEND") mode = RenderingMode::Fade;
            // Of the names allowed here only "Transparent" changes the mode; the other three leave
            // the choice made from alphaMode. A value that is not a string is ignored, while an
            // unknown name is an error, so that a typing mistake shows up.
            if (m.extras.Has("renderingMode") && m.extras.Get("renderingMode").IsString()) {
                const std::string name = m.extras.Get("renderingMode").Get<std::string>();
                if (name == "Transparent")
                    mode = RenderingMode::Transparent;
                else if (name != "Opaque" && name != "Cutout" && name != "Fade")
                    Fail(item, fmt::format("unknown renderingMode \"{}\" (expected Opaque, Cutout, "
                                           "Fade or Transparent)",
                                           name));
            }
            ApplyRenderingMode(*material, mode);
            material->SetCutoff(float(m.alphaCutoff));
            if (m.doubleSided) material->SetCull(CullMode::Off);
            if (m.pbrMetallicRoughness.baseColorTexture.index >= 0)
                material->SetMainTexture(
                    ReadTexture(m.pbrMetallicRoughness.baseColorTexture.index, item));
            model.materials.push_back(std::move(material));
        }
    }

    // Gives the accessor index of a named attribute, or -1 if it is absent; 0 cannot mean absent
    // because it is a valid index.
    int Attribute(const tinygltf::Primitive& p, const char* name) const {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    }

    // Reads all attributes first and checks them against the number of positions, then converts
    // them into mirrored vertices, fixes the winding, and attaches colours and skin weights before
    // anyone else can see the mesh.
    std::shared_ptr<Mesh> ReadPrimitive(const tinygltf::Primitive& p, const std::string& item,
                                        const std::string& name) const {
        // A primitive without a mode is a triangle list by the glTF default, hence -1 is let
        // through.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
            Fail(item, fmt::format("draws mode {}; only triangle lists are supported", p.mode));
        const int position = Attribute(p, "POSITION");
        if (position < 0) Fail(item, "has no POSITION attribute");
        const std::vector<float> positions = Floats(position, 3, item + " POSITION");
        const size_t count = positions.size() / 3;
        // Reads an attribute that may be missing; an empty list stands for missing. One that is
        // present must have an element for each position, because the loops below index all lists
        // with the same i.
        auto optional = [&](const char* attribute, int components) {
            const int index = Attribute(p, attribute);
            if (index < 0) return std::vector<float>();
            std::vector<float> values =
                Floats(index, components, item + " " + std::string(attribute));
            if (values.size() != count * components)
                Fail(item, fmt::format("{} has {} elements for {} vertices", attribute,
                                       values.size() / components, count));
            return values;
        };
        const std::vector<float> normals = optional("NORMAL", 3);
        const std::vector<float> uvs = optional("TEXCOORD_0", 2);
        int colorComponents = 4;
        // Colours may be RGB or RGBA, and Floats insists on an exact count, so the accessor's type
        // is looked up beforehand. Any type without three components is asked for as four, which
        // makes Floats reject a two-component one.
        if (const int c = Attribute(p, "COLOR_0"); c >= 0)
            colorComponents =
                ComponentCount(At(g_.accessors, c, item, "accessor").type) == 3 ? 3 : 4;
        const std::vector<float> colors = optional("COLOR_0", colorComponents);
        const std::vector<float> joints = optional("JOINTS_0", 4);
        const std::vector<float> weights = optional("WEIGHTS_0", 4);
        // Joint numbers without weights, or the reverse, say nothing about how a vertex moves.
        if (joints.empty() != weights.empty())
            Fail(item, "has JOINTS_0 without WEIGHTS_0 or the other way round");

        std::vector<Vertex> vertices(count);
        for (size_t i = 0; i < count; ++i) {
            Vertex& v = vertices[i];
            v.position =
                Mirror(glm::vec3(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]));
            if (!normals.empty()) {
                const glm::vec3 n(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]);
                // Normals from the file may be off unit length, for example after quantization.
                // One too short to carry a direction is replaced by straight up, which avoids a
                // division by almost zero.
                const float length = glm::length(n);
                v.normal = Mirror(length > 1e-6f ? n / length : glm::vec3(0, 1, 0));
            }
            // glTF counts v from the top of the picture, the game from the bottom.
            if (!uvs.empty()) v.uv = {uvs[i * 2], 1.0f - uvs[i * 2 + 1]};
        }
        std::vector<uint32_t> indices;
        if (p.indices >= 0) {
            indices = Indices(p.indices, item + " indices");
        } else {
            // Without indices, each run of three vertices forms a triangle, so the list simply
            // counts up.
            indices.resize(count);
            for (size_t i = 0; i < count; ++i) indices[i] = uint32_t(i);
        }
        if (indices.size() % 3 != 0)
            Fail(item,
                 fmt::format("has {} indices, not a whole number of triangles", indices.size()));
        // ComputeNormals indexes the vertices with no check of its own, so a bad index has to stop
        // here. With 4 vertices, 3 is the last one allowed.
        for (size_t i = 0; i < indices.size(); ++i)
            if (indices[i] >= count)
                Fail(item, fmt::format("index {} (at {}) is out of range: the primitive has {} "
                                       "vertices",
                                       indices[i], i, count));
        // Mirroring turns the winding over; swap two corners to keep fronts in front.
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            std::swap(indices[i + 1], indices[i + 2]);
        // Has to follow the swap: the cross product takes its direction from the corner order. For
        // source corners (0,0,0), (1,0,0), (0,1,0), mirroring and swapping together still give a
        // normal along +z.
        if (normals.empty()) ComputeNormals(vertices, indices);

        // The vertex and index lists are moved out here, so the code below works from count and
        // the float lists only.
        auto mesh = std::make_shared<Mesh>(name, std::move(vertices), std::move(indices));
        if (!colors.empty()) {
            std::vector<glm::vec4> list(count);
            for (size_t i = 0; i < count; ++i) {
                // Steps by the real component count; RGB colours get an alpha of 1.
                const float* c = &colors[i * colorComponents];
                list[i] =
                    LinearToSrgb(glm::vec4(c[0], c[1], c[2], colorComponents == 4 ? c[3] : 1.0f));
            }
            mesh->SetColors(std::move(list));
        }
        if (!joints.empty()) {
            std::vector<SkinWeights> skin(count);
            for (size_t i = 0; i < count; ++i) {
                glm::vec4 w(weights[i * 4], weights[i * 4 + 1], weights[i * 4 + 2],
                            weights[i * 4 + 3]);
                // Negative weights are dropped and the rest scaled to sum to 1: (0.5, 0.5, 0.5,
                // -0.1) becomes a third for each of the first three. If nothing is left, the first
                // joint takes the whole vertex.
                w = glm::max(w, glm::vec4(0.0f));
                const float sum = w.x + w.y + w.z + w.w;
                skin[i].weights = sum > 1e-6f ? w / sum : glm::vec4(1, 0, 0, 0);
                for (int k = 0; k < 4; ++k) {
                    // Joint numbers went through Floats, which is exact for values this small. The
                    // range is tested before the cast to 16 bits, for all four slots, even those
                    // without weight. Whether the skin really has that joint is tested in
                    // BindSkins.
                    const float j = joints[i * 4 + k];
                    if (j < 0 || j >= float(kMaxSkinJoints))
                        Fail(item, fmt::format("vertex {} names joint {}; at most {} joints are "
                                               "supported",
                                               i, j, kMaxSkinJoints));
                    skin[i].joints[k] = uint16_t(j);
                }
            }
            mesh->SetSkin(std::move(skin));
        }
        return mesh;
    }

    // Smooth normals for meshes that bring none. A cross product is as long as twice the
    // triangle's area, so adding them up unnormalized lets large triangles count for more at a
    // shared vertex.
    static void ComputeNormals(std::vector<Vertex>& vertices,
                               const std::vector<uint32_t>& indices) {
        for (Vertex& v : vertices) v.normal = glm::vec3(0.0f);
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                   &c = vertices[indices[i + 2]];
            const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            a.normal += n;
            b.normal += n;
            c.normal += n;
        }
        for (Vertex& v : vertices) {
            // The limit is far lower than for normals from the file because these sums are areas:
            // a right triangle with sides of 0.001 yields a length of only 1e-6. Vertices that no
            // triangle uses point straight up.
            const float length = glm::length(v.normal);
            v.normal = length > 1e-12f ? v.normal / length : glm::vec3(0, 1, 0);
        }
    }

    // Keeps each glTF mesh as a group of primitives, each with its own geometry and material
    // index. The generated names contain both indices, so they differ within a file even when the
    // source names do not.
    void ReadMeshes(Model& model) const {
        for (size_t m = 0; m < g_.meshes.size(); ++m) {
            const tinygltf::Mesh& mesh = g_.meshes[m];
            ModelMesh out;
            out.name = mesh.name.empty() ? fmt::format("mesh {}", m) : mesh.name;
            for (size_t p = 0; p < mesh.primitives.size(); ++p) {
                const tinygltf::Primitive& primitive = mesh.primitives[p];
                const std::string item =
                    fmt::format("mesh {} \"{}\" primitive {}", m, mesh.name, p);
                ModelPrimitive part;
                part.mesh = ReadPrimitive(primitive, item,
                                          fmt::format("{}#meshes/{}/primitives/{}", file_, m, p));
                // A material index of -1 is passed on as it is, meaning that the primitive names
                // none.
                if (primitive.material >= 0) At(g_.materials, primitive.material, item, "material");
                part.material = primitive.material;
                out.primitives.push_back(std::move(part));
            }
            model.meshes.push_back(std::move(out));
        }
    }

    void ReadSkins(Model& model) const {
        for (size_t s = 0; s < g_.skins.size(); ++s) {
            const tinygltf::Skin& skin = g_.skins[s];
            const std::string item = fmt::format("skin {} \"{}\"", s, skin.name);
            if (skin.joints.empty()) Fail(item, "has no joints");
            if (skin.joints.size() > size_t(kMaxSkinJoints))
                Fail(item, fmt::format("has {} joints; at most {} are supported",
                                       skin.joints.size(), kMaxSkinJoints));
            auto out = std::make_shared<ModelSkin>();
            out->name = skin.name;
            // These are node indices. The joint numbers in a mesh's skin weights are positions in
            // this list, not nodes: with joints {7, 9}, joint 1 is node 9.
            for (int joint : skin.joints) {
                At(g_.nodes, joint, item, "joint node");
                out->joints.push_back(joint);
            }
            // glTF treats missing inverse bind matrices as identity, so the list starts that way
            // and always matches the joints in length.
            out->inverseBind.assign(skin.joints.size(), glm::mat4(1.0f));
            if (skin.inverseBindMatrices >= 0) {
                const std::vector<float> m = Floats(skin.inverseBindMatrices, 16, item);
                if (m.size() != skin.joints.size() * 16)
                    Fail(item, fmt::format("has {} inverse bind matrices for {} joints",
                                           m.size() / 16, skin.joints.size()));
                for (size_t j = 0; j < skin.joints.size(); ++j) {
                    glm::mat4 ibm;
                    // glTF and glm both store matrices column by column, so the 16 floats can be
                    // copied without transposing.
                    std::memcpy(&ibm[0][0], &m[j * 16], sizeof(glm::mat4));
                    // The vertices were mirrored too, so the matrix must take mirrored positions
                    // to mirrored joint space.
                    out->inverseBind[j] = Mirror(ibm);
                }
            }
            // Stays 0 for joints that move no vertex; BindSkins raises the others.
            out->jointReach.assign(skin.joints.size(), 0.0f);
            model.skins.push_back(std::move(out));
        }
    }

    // Works in passes: first each node's own transform and references, next the links between
    // parents and children, then a search for loops.
    void ReadNodes(Model& model) const {
        // All nodes must exist before linking, as a child may come before or after its parent in
        // the file.
        model.nodes.resize(g_.nodes.size());
        for (size_t i = 0; i < g_.nodes.size(); ++i) {
            const tinygltf::Node& n = g_.nodes[i];
            const std::string item = fmt::format("node {} \"{}\"", i, n.name);
            ModelNode& out = model.nodes[i];
            out.name = n.name.empty() ? fmt::format("node {}", i) : n.name;
            // A node carries either a matrix or separate translation, rotation and scale. The
            // engine keeps the separate parts, so a matrix is taken apart.
            if (n.matrix.size() == 16) {
                glm::mat4 m;
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r) m[c][r] = float(n.matrix[size_t(c * 4 + r)]);
                m = Mirror(m);
                out.position = glm::vec3(m[3]);
                out.scale = {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                             glm::length(glm::vec3(m[2]))};
                // Column lengths lose their sign, yet a quaternion cannot hold a reflection. A
                // negative determinant therefore negates the x scale: scales of (1, -2, 1) become
                // (-1, 2, 1) with a half turn about z, which multiplies out to the same matrix.
                if (glm::determinant(glm::mat3(m)) < 0) out.scale.x = -out.scale.x;
                const glm::mat3 r{glm::vec3(m[0]) / out.scale.x, glm::vec3(m[1]) / out.scale.y,
                                  glm::vec3(m[2]) / out.scale.z};
                out.rotation = glm::normalize(glm::quat_cast(r));
            } else {
                // Each part that the file leaves out keeps the default of ModelNode.
                if (n.translation.size() == 3)
                    out.position = Mirror(glm::vec3(
                        float(n.translation[0]), float(n.translation[1]), float(n.translation[2])));
                // glTF stores quaternions as x, y, z, w, while glm's constructor wants w first.
                if (n.rotation.size() == 4)
                    out.rotation = Mirror(
                        glm::normalize(glm::quat(float(n.rotation[3]), float(n.rotation[0]),
                                                 float(n.rotation[1]), float(n.rotation[2]))));
                if (n.scale.size() == 3)
                    out.scale = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
            }
            // Checked here so that BindSkins can index the model's meshes and skins directly. A
            // value of -1 means none.
            if (n.mesh >= 0) At(g_.meshes, n.mesh, item, "mesh");
            if (n.skin >= 0) At(g_.skins, n.skin, item, "skin");
            out.mesh = n.mesh;
            out.skin = n.skin;
        }
        for (size_t i = 0; i < g_.nodes.size(); ++i) {
            const std::string item = fmt::format("node {} \"{}\"", i, g_.nodes[i].name);
            for (int child : g_.nodes[i].children) {
                At(g_.nodes, child, item, "child node");
                // The parent is still unset the first time a child is listed, so a second listing
                // fails, even one under the same parent. The tree must be strict, as each node has
                // room for a single parent.
                if (model.nodes[size_t(child)].parent >= 0 || size_t(child) == i)
                    Fail(item, fmt::format("node {} has more than one parent", child));
                model.nodes[size_t(child)].parent = int(i);
                model.nodes[i].children.push_back(child);
            }
        }
        // A loop of parents would have no root above it.
        for (size_t i = 0; i < model.nodes.size(); ++i) {
            // A chain without a loop visits fewer parents than there are nodes. Among 3 nodes it
            // has at most 2 steps, so reaching a fourth proves that the walk is going in circles.
            size_t steps = 0;
            for (int p = model.nodes[i].parent; p >= 0; p = model.nodes[size_t(p)].parent)
                if (++steps > model.nodes.size())
                    Fail(fmt::format("node {} \"{}\"", i, g_.nodes[i].name), "is its own ancestor");
        }
    }

    void ReadScene(Model& model) const {
        // Without scenes, every node that has no parent becomes a root, in file order.
        if (g_.scenes.empty()) {
            for (size_t i = 0; i < model.nodes.size(); ++i)
                if (model.nodes[i].parent < 0) model.roots.push_back(int(i));
            return;
        }
        // The first scene stands in when the file names no default. Nodes outside the chosen scene
        // remain in the node list but are not added to the roots.
        const int index = g_.defaultScene >= 0 ? g_.defaultScene : 0;
        const tinygltf::Scene& scene = At(g_.scenes, index, "scene", "scene");
        for (int n : scene.nodes) {
            At(g_.nodes, n, fmt::format("scene {}", index), "node");
            // A node with a parent is already reached through that parent; as a root it would
            // appear twice.
            if (model.nodes[size_t(n)].parent >= 0)
                Fail(fmt::format("scene {}", index), fmt::format("node {} is not a root", n));
            model.roots.push_back(n);
        }
    }

    // Checks that skinned meshes only name joints their skin has, and measures how far each
    // joint reaches (for the bounds of posed meshes).
    void BindSkins(Model& model) const {
        for (size_t i = 0; i < model.nodes.size(); ++i) {
            const ModelNode& node = model.nodes[i];
            if (node.mesh < 0) continue;
            const std::string item = fmt::format("node {} \"{}\"", i, node.name);
            for (const ModelPrimitive& part : model.meshes[size_t(node.mesh)].primitives) {
                if (!part.mesh->IsSkinned()) continue;
                if (node.skin < 0) continue;  // drawn rigid
                ModelSkin& skin = *model.skins[size_t(node.skin)];
                const auto& vertices = part.mesh->Vertices();
                const auto& weights = part.mesh->Skin();
                for (size_t v = 0; v < vertices.size(); ++v) {
                    for (int k = 0; k < 4; ++k) {
                        // Slots without weight do not move the vertex, so they may name a joint
                        // the skin lacks and must not add to its reach.
                        if (weights[v].weights[k] <= 0.0f) continue;
                        const size_t j = weights[v].joints[k];
                        if (j >= skin.joints.size())
                            Fail(item, fmt::format("mesh vertex {} names joint {}, but skin {} "
                                                   "has {} joints",
                                                   v, j, node.skin, skin.joints.size()));
                        // The inverse bind matrix puts the vertex into the joint's own space,
                        // where its length is the distance from the joint. Turning the joint does
                        // not change that distance.
                        const glm::vec3 local =
                            glm::vec3(skin.inverseBind[j] * glm::vec4(vertices[v].position, 1));
                        // Keeps the largest distance over all meshes drawn with this skin: 0.4
                        // from one and 0.7 from another leave 0.7.
                        skin.jointReach[j] = std::max(skin.jointReach[j], glm::length(local));
                    }
                }
            }
        }
    }

    // Turns each animation into a clip, gathering the channels of a bone into one track with
    // separate position, rotation and scale keys.
    void ReadAnimations(Model& model) const {
        for (size_t a = 0; a < g_.animations.size(); ++a) {
            const tinygltf::Animation& anim = g_.animations[a];
            const std::string item = fmt::format("animation {} \"{}\"", a, anim.name);
            AnimationClip clip;
            clip.name = anim.name.empty() ? fmt::format("animation {}", a) : anim.name;
            // glTF has no loop flag, so it is read from the extras; otherwise the clip keeps its
            // default.
            if (anim.extras.Has("loop") && anim.extras.Get("loop").IsBool())
                clip.loop = anim.extras.Get("loop").Get<bool>();
            for (size_t c = 0; c < anim.channels.size(); ++c) {
                const tinygltf::AnimationChannel& ch = anim.channels[c];
                const std::string at = fmt::format("{} channel {}", item, c);
                const tinygltf::AnimationSampler& s = At(anim.samplers, ch.sampler, at, "sampler");
                // Runs before the path is looked at, so even a channel that is skipped below must
                // target an existing node.
                At(g_.nodes, ch.target_node, at, "target node");
                const bool isRotation = ch.target_path == "rotation";
                if (ch.target_path != "translation" && !isRotation && ch.target_path != "scale")
                    continue;  // morph weights: no morph targets here
                const std::vector<float> times = Floats(s.input, 1, at + " input");
                const int components = isRotation ? 4 : 3;
                std::vector<float> values = Floats(s.output, components, at + " output");
                KeyInterpolation interpolation = KeyInterpolation::Linear;
                size_t stride = 1, offset = 0;
                if (s.interpolation == "STEP") interpolation = KeyInterpolation::Step;
                // A cubic spline stores an incoming tangent, the value and an outgoing tangent for
                // each key. Taking the middle one of three and leaving the mode at Linear keeps
                // the keys but drops the curve between them.
                if (s.interpolation == "CUBICSPLINE") stride = 3, offset = 1;  // keep the values
                // Five cubic rotation keys need 5 * 4 * 3 = 60 floats. The key loop below relies
                // on this when it computes its positions.
                if (values.size() != times.size() * components * stride)
                    Fail(at, fmt::format("has {} times but {} values", times.size(),
                                         values.size() / components / stride));
                // Equal neighbouring times are allowed; only a step back is an error.
                for (size_t k = 1; k < times.size(); ++k)
                    if (times[k] < times[k - 1]) Fail(at, "key times go backwards");
                // The clip lasts as long as its longest channel.
                if (!times.empty()) clip.length = std::max(clip.length, times.back());

                const std::string& bone = model.nodes[size_t(ch.target_node)].name;
                // Looked up afresh for each channel, because adding a track can move the others in
                // memory and leave an older pointer dangling.
                BoneTrack* track = nullptr;
                for (BoneTrack& t : clip.tracks)
                    if (t.bone == bone) track = &t;
                if (!track) {
                    clip.tracks.push_back({});
                    track = &clip.tracks.back();
                    track->bone = bone;
                }
                for (size_t k = 0; k < times.size(); ++k) {
                    // Skips to the value part of key k: for key 2 of a cubic rotation, (2 * 3 + 1)
                    // * 4 = 28.
                    const float* v = &values[(k * stride + offset) * components];
                    if (isRotation)
                        track->rotation.push_back(
                            {times[k], Mirror(glm::normalize(glm::quat(v[3], v[0], v[1], v[2])))});
                    else if (ch.target_path == "translation")
                        track->position.push_back({times[k], Mirror(glm::vec3(v[0], v[1], v[2]))});
                    else
                        track->scale.push_back({times[k], glm::vec3(v[0], v[1], v[2])});
                }
                // Each kind of key has its own interpolation, so one bone may step its position
                // while its rotation blends.
                if (isRotation)
                    track->rotationInterpolation = interpolation;
                else if (ch.target_path == "translation")
                    track->positionInterpolation = interpolation;
                else
                    track->scaleInterpolation = interpolation;
            }
            model.clips.push_back(std::move(clip));
        }
    }

    // Borrowed, not copied: the parsed model must outlive the Reader.
    const tinygltf::Model& g_;
    std::string file_;
};

}  // namespace

// Returns the first clip of that name, or null. The pointer refers into the model's own list, so
// it is good only while the model lives and its clips are not changed.
const AnimationClip* Model::FindClip(std::string_view name) const {
    for (const AnimationClip& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

// Returns the index of the first node with that name, or -1. Names need not be unique, so later
// nodes of the same name are not found this way.
int Model::FindNode(std::string_view name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return int(i);
    return -1;
}

// Returns null and sets error when parsing or conversion fails; on success error is left as it
// was. Warnings from tinygltf are collected but not passed on.
std::shared_ptr<Model> ParseModel(std::string_view bytes, const std::string& file,
                                  std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&DecodeGltfImage, nullptr);
    // The callbacks are matched by position: exists, expand path, read, write, then the user data
    // pointer.
    loader.SetFsCallbacks({&AssetFileExists, &KeepPath, &ReadAssetFile, &RefuseWrite, nullptr});
    tinygltf::Model g;
    std::string err, warn;
    // Relative URIs in the model are resolved against its own folder: for "models/tree/tree.gltf"
    // that is "models/tree".
    const std::string folder = std::filesystem::path(file).parent_path().generic_string();
    // Binary glTF starts with these four bytes, so the content decides the format and the file's
    // extension plays no part.
    const bool binary = bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
    // The loader takes the length as an unsigned int; a larger size would be cut short by the
    // casts below.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
        error = fmt::format("{}: the file is too large", file);
        return nullptr;
    }
    const bool ok =
        binary ? loader.LoadBinaryFromMemory(&g, &err, &warn,
                                             reinterpret_cast<const unsigned char*>(bytes.data()),
                                             unsigned(bytes.size()), folder)
               : loader.LoadASCIIFromString(&g, &err, &warn, bytes.data(), unsigned(bytes.size()),
                                            folder);
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        error = fmt::format("{}: not a readable glTF 2.0 file: {}", file,
                            err.empty() ? "unknown error" : err);
        return nullptr;
    }
    try {
        // The Reader lives only for this expression, well within the life of g, and the finished
        // model holds its own copies of the data.
        return Reader(g, file).Read();
    } catch (const ModelError& e) {
        // Only ModelError is handled here; other exceptions, such as running out of memory, go on
        // to the caller.
        error = e.what();
    }
    return nullptr;
}

// Checks the name before reading anything. The same name then serves ParseModel as the prefix of
// its messages and as the source of the folder for neighbouring files.
std::shared_ptr<Model> LoadModelFile(const std::string& name, std::string& error) {
    if (!IsSafeAssetName(name)) {
        error = fmt::format("model \"{}\": not a valid asset name", name);
        return nullptr;
    }
    const std::optional<std::string> bytes = ReadAssetText(name);
    if (!bytes) {
        error = fmt::format("model \"{}\": cannot read {}", name, AssetPath(name));
        return nullptr;
    }
    return ParseModel(*bytes, name, error);
}

}  // namespace engine
