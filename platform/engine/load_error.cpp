/*
 * Builds the text of errors in authored data. Fail joins the file, the path made from the pushed
 * segments and the message into one LoadError, and Expected hands it a DescribeJson summary of the
 * value found.
 */
#include "platform/engine/load_error.h"

#include <nlohmann/json.hpp>

namespace engine {

std::string JsonLocation::Path() const {
    std::string path;
    for (const std::string& s : segments_) {
        path += '/';
        path += s;
    }
    // Segments "objects" and "0" give "/objects/0"; with nothing pushed the path is "/".
    return path.empty() ? "/" : path;
}

void JsonLocation::Fail(std::string_view message) const {
    throw LoadError((file_.empty() ? std::string("<json>") : file_) + ": at " + Path() + ": " +
                    std::string(message));
}

void JsonLocation::Expected(std::string_view what, const nlohmann::json& got) const {
    Fail("expected " + std::string(what) + ", got " + DescribeJson(got));
}

std::string DescribeJson(const nlohmann::json& value) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
        case Type::null:
            return "null";
        case Type::boolean:
            return std::string("bool ") + (value.get<bool>() ? "true" : "false");
        case Type::string: {
            std::string s = value.get<std::string>();
            // Keeps the message short: a string of 50 bytes is cut to its first 40 plus three
            // dots.
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return "string \"" + s + "\"";
        }
        case Type::number_integer:
        case Type::number_unsigned:
        case Type::number_float:
            return "number " + value.dump();
        case Type::object:
            return "object";
        case Type::array:
            return "array of " + std::to_string(value.size());
        default:
            return "value " + value.dump();
    }
}

}  // namespace engine
