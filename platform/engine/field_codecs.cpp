/*
 * Turns JSON values into field values and back, reading into a value the caller already holds.
 * Floats go through ReadNumber, vectors and colour lists through ReadFloats, and object ids are
 * handed to ctx.refs instead of being looked up. A wrong value ends in ctx.at.Expected or
 * ctx.at.Fail, and the code after those calls relies on them not returning.
 */
#include "platform/engine/field_codecs.h"

#include "platform/engine/log.h"
#include "platform/engine/transform.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

using nlohmann::json;

float ReadNumber(const json& j, std::string_view expected, ReadContext& ctx) {
    if (!j.is_number()) ctx.at.Expected(expected, j);
    // Read as a double first, so that 1e39, finite as a double but too big for a float, is still
    // caught. The negated comparison below also catches NaN, for which every comparison is false.
    const double v = j.get<double>();
    // Beyond the range of a float the value would turn into infinity (or worse).
    if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
        ctx.at.Expected(std::string(expected) + " within the range of a float", j);
    return static_cast<float>(v);
}

// Reads N floats from [a, b, ...] or {"x": a, ...} (keys from `names`).
template <size_t N>
void ReadFloats(const json& j, float (&out)[N], const char* const (&names)[N], size_t minimum,
                std::string_view expected, ReadContext& ctx) {
    if (j.is_array()) {
        // With fewer than N elements the rest of `out` keeps what the caller put there; this is
        // how [r, g, b] gets its alpha.
        if (j.size() < minimum || j.size() > N) ctx.at.Expected(expected, j);
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope scope(ctx.at, i);
            out[i] = ReadNumber(j[i], "number", ctx);
        }
        return;
    }
    if (j.is_object()) {
        // An object may name just some of the keys, and the others keep the caller's values: {"y":
        // 2} read into (1, 1) gives (1, 2).
        for (auto it = j.begin(); it != j.end(); ++it) {
            size_t i = 0;
            while (i < N && it.key() != names[i]) ++i;
            if (i == N) ctx.at.Fail("unknown key \"" + it.key() + "\" in " + std::string(expected));
            PathScope scope(ctx.at, std::string_view(it.key()));
            out[i] = ReadNumber(it.value(), "number", ctx);
        }
        return;
    }
    ctx.at.Expected(expected, j);
}

constexpr const char* kXyzw[4] = {"x", "y", "z", "w"};
constexpr const char* kXy[2] = {"x", "y"};
constexpr const char* kXyz[3] = {"x", "y", "z"};
constexpr const char* kRgba[4] = {"r", "g", "b", "a"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void ReadValue(const json& j, int& out, ReadContext& ctx) {
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) ctx.at.Expected("int (32-bit)", j);
        out = static_cast<int>(v);
        return;
    }
    if (j.is_number_float()) {
        const double v = j.get<double>();
        // Accepts whole numbers written as floats: 3.0 gives 3, while 3.5 fails the floor test and
        // 1e10 the range test. The range has to be tested before the cast, which is undefined for
        // a value that does not fit.
        if (std::floor(v) == v && v >= INT32_MIN && v <= INT32_MAX) {
            out = static_cast<int>(v);
            return;
        }
    }
    ctx.at.Expected("int", j);
}

void ReadValue(const json& j, float& out, ReadContext& ctx) {
    out = ReadNumber(j, "float", ctx);
}

void ReadValue(const json& j, double& out, ReadContext& ctx) {
    if (!j.is_number()) ctx.at.Expected("float", j);
    out = j.get<double>();
}

void ReadValue(const json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) ctx.at.Expected("bool", j);
    out = j.get<bool>();
}

void ReadValue(const json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) ctx.at.Expected("string", j);
    out = j.get<std::string>();
}

void ReadValue(const json& j, glm::vec2& out, ReadContext& ctx) {
    float v[2] = {out.x, out.y};
    ReadFloats(j, v, kXy, 2, codec_names::kVec2, ctx);
    out = {v[0], v[1]};
}

void ReadValue(const json& j, glm::vec3& out, ReadContext& ctx) {
    float v[3] = {out.x, out.y, out.z};
    ReadFloats(j, v, kXyz, 3, codec_names::kVec3, ctx);
    out = {v[0], v[1], v[2]};
}

void ReadValue(const json& j, glm::vec4& out, ReadContext& ctx) {
    float v[4] = {out.x, out.y, out.z, out.w};
    ReadFloats(j, v, kXyzw, 4, codec_names::kVec4, ctx);
    out = {v[0], v[1], v[2], v[3]};
}

void ReadValue(const json& j, glm::quat& out, ReadContext& ctx) {
    // The length alone tells the two forms apart: three numbers are Euler angles, four a
    // quaternion. The object form is refused for rotations.
    if (j.is_array() && j.size() == 3) {
        glm::vec3 euler{0.0f};
        ReadValue(j, euler, ctx);
        out = EulerToQuat(euler);
        return;
    }
    float v[4] = {0, 0, 0, 1};
    if (!j.is_array() || j.size() != 4) ctx.at.Expected(codec_names::kQuat, j);
    ReadFloats(j, v, kXyzw, 4, codec_names::kQuat, ctx);
    // The JSON order is x, y, z, w but the glm constructor takes w first, so [0, 0, 0, 1] becomes
    // the identity.
    const glm::quat q(v[3], v[0], v[1], v[2]);
    const float len = glm::length(q);
    // Tested before the division below, which scales to unit length: [0, 0, 0, 2] has length 2 and
    // becomes the identity.
    if (!(len > 1e-6f)) ctx.at.Fail("a rotation quaternion must not be zero");
    out = q / len;
}

void ReadValue(const json& j, Color& out, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float channel[4] = {0, 0, 0, 1};
            bool ok = true;
            // Takes two digits per channel from index 1 on: "#FF8000" gives 255, 128 and 0, so
            // 1.0, about 0.502 and 0.0, and alpha keeps its preset 1. A bad digit counts as -1 and
            // clears `ok`, so the channels are then not used.
            for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
                const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
                ok = ok && hi >= 0 && lo >= 0;
                channel[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {channel[0], channel[1], channel[2], channel[3]};
                return;
            }
        }
        ctx.at.Expected(std::string(codec_names::kColor) + " or \"#RRGGBB[AA]\"", j);
    }
    // An array without alpha means opaque, while an object without "a" keeps the alpha the field
    // had.
    float v[4] = {out.r, out.g, out.b, j.is_array() ? 1.0f : out.a};
    ReadFloats(j, v, kRgba, 3, codec_names::kColor, ctx);
    out = {v[0], v[1], v[2], v[3]};
}

json WriteValue(const glm::vec2& v) {
    return json::array({v.x, v.y});
}
json WriteValue(const glm::vec3& v) {
    return json::array({v.x, v.y, v.z});
}
json WriteValue(const glm::vec4& v) {
    return json::array({v.x, v.y, v.z, v.w});
}
json WriteValue(const glm::quat& q) {
    // Saved in the Euler form, also when the rotation was read from a quaternion.
    return WriteValue(QuatToEuler(q));
}
json WriteValue(const Color& c) {
    return json::array({c.r, c.g, c.b, c.a});
}

int64_t ReadEnumValue(const json& j, const EnumInfo& info, ReadContext& ctx) {
    if (j.is_string()) {
        if (const EnumInfo::Member* m = info.FindName(j.get<std::string>())) return m->value;
    } else if (j.is_number_integer()) {
        if (const EnumInfo::Member* m = info.FindValue(j.get<int64_t>())) return m->value;
    }
    ctx.at.Expected("member of " + info.Name() + " (" + info.MemberList() + ") or its value", j);
}

json WriteEnumValue(int64_t value, const EnumInfo& info) {
    // A value that belongs to no member is written as the plain number.
    if (const EnumInfo::Member* m = info.FindValue(value)) return m->name;
    return value;
}

void RequireArray(const json& j, std::string_view expected, ReadContext& ctx, long size) {
    // The sign is tested first because -1 cast to size_t would be a huge length that no array
    // matches.
    if (!j.is_array() || (size >= 0 && j.size() != static_cast<size_t>(size))) {
        ctx.at.Expected(expected, j);
    }
}

void ReadReference(const json& j, HandleBase& out, const RefTarget& target, ReadContext& ctx) {
    if (j.is_null()) {
        out.Reset();
        return;
    }
    if (!j.is_number_integer()) {
        ctx.at.Expected("id of an object or component (integer) or null", j);
    }
    if (!ctx.refs)
        ctx.at.Fail("object and component references are only allowed in scenes and templates");
    ctx.refs->Request(out, j.get<int64_t>(), target, ctx.at);
}

void ReadAssetName(const json& j, AssetRefBase& out, ReadContext& ctx) {
    if (j.is_null()) {
        out.SetName({});
        return;
    }
    if (!j.is_string()) ctx.at.Expected("asset name (string) or null", j);
    out.SetName(j.get<std::string>());
    // Without ctx.refs the name is still stored and just not requested, unlike an object
    // reference, which fails in that case.
    if (ctx.refs && !out.Empty()) ctx.refs->RequestAsset(out, ctx.at);
}

void ApplyRecordRules(const TypeInfo& type, void* record, ReadContext& ctx) {
    std::vector<FieldRuleIssue> issues;
    ApplyFieldRules(type, record, false, issues);
    // Issues are handled in order, so clamped numbers are warned of until the first issue that
    // could not be corrected stops the read.
    for (const FieldRuleIssue& issue : issues) {
        PathScope scope(ctx.at, std::string_view(issue.field->name));
        if (!issue.corrected) ctx.at.Fail(issue.field->name + " " + issue.message);
        Log::Warn("{}: at {}: {} {}", ctx.at.File(), ctx.at.Path(), issue.field->name,
                  issue.message);
    }
}

}  // namespace engine
