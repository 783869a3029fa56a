/*
 * Turns a font request into a file on disk whose character set holds the code points the request
 * needs. LocateFont asks fontconfig for each preferred family, then for the language alone, and
 * last opens the listed files directly. The three routes share one test, Covers, and one way of
 * filling in the result, ToFontFile, so a candidate that lacks a needed glyph is passed over and
 * the search goes on. If nothing fits, the error names the package to install.
 */
#include "platform/render/text/font_locator.hpp"

#include <filesystem>
#include <memory>

#include <fontconfig/fontconfig.h>
// After fontconfig.h, which it needs.
#include <fontconfig/fcfreetype.h>

namespace engine {
namespace {

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* Fc(const std::string& s) {
    return reinterpret_cast<const FcChar8*>(s.c_str());
}

// A pattern without a character set counts as not covering, even when no code points are asked
// for.
bool Covers(const FcPattern* font, const std::u32string& codepoints) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
    for (char32_t cp : codepoints) {
        if (!FcCharSetHasChar(charset, cp)) return false;
    }
    return true;
}

// Reads file, face index and family from a matched or queried pattern.
bool ToFontFile(const FcPattern* font, FontFile& out) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return false;
    }
    // The strings still belong to the pattern, so they are copied here, before its owner frees it.
    // A missing index means face 0, and a missing family leaves the name empty.
    out.path = reinterpret_cast<const char*>(file);
    int index = 0;
    out.faceIndex = FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    FcChar8* family = nullptr;
    out.family = FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family
                     ? reinterpret_cast<const char*>(family)
                     : std::string();
    return true;
}

// Asks fontconfig for its best match and accepts it only if it covers what is needed (fontconfig
// always answers with some font, often one without the glyphs asked for).
bool Match(FcConfig* config, const std::string& family, const std::string& language,
           const std::u32string& mustCover, FontFile& out) {
    PatternPtr pattern(FcPatternCreate());
    if (!family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, Fc(family));
    if (!language.empty()) FcPatternAddString(pattern.get(), FC_LANG, Fc(language));
    // Both substitutions must run before FcFontMatch: the first applies the configuration's rules,
    // the second fills in what is still unset.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, pattern.get(), &result));
    // Only coverage is checked, not the name, so the family found may differ from the one asked
    // for.
    return match && Covers(match.get(), mustCover) && ToFontFile(match.get(), out);
}

// Reads a font file without the fontconfig database, looking at face 0 only. The error code
// overload makes an unreadable path count as absent instead of throwing.
bool QueryFile(const std::string& path, const std::u32string& mustCover, FontFile& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    int count = 0;
    PatternPtr font(FcFreeTypeQuery(Fc(path), 0, nullptr, &count));
    return font && Covers(font.get(), mustCover) && ToFontFile(font.get(), out);
}

std::string Join(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& item : items) s += (s.empty() ? "" : ", ") + item;
    return s;
}

}  // namespace

FontRequest CjkFontRequest() {
    FontRequest r;
    r.purpose = "CJK text font";
    r.families = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans CJK", "Noto Serif CJK SC"};
    r.language = "zh-cn";
    r.mustCover = U"超级英雄城市";
    r.fallbackPaths = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                       "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"};
    r.package = "fonts-wqy-microhei";
    return r;
}

FontRequest IconFontRequest() {
    FontRequest r;
    r.purpose = "icon font";
    r.families = {"FontAwesome", "Font Awesome 5 Free", "Font Awesome 6 Free"};
    r.mustCover = U"\uF004";  // heart
    r.fallbackPaths = {"/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
                       "/usr/share/fonts/opentype/font-awesome/FontAwesome.otf"};
    r.package = "fonts-font-awesome";
    return r;
}

// The configuration is loaded anew for each call and freed on return, which is fine because the
// result holds copies.
FontFile LocateFont(const FontRequest& request) {
    FontFile found;
    ConfigPtr config(FcInitLoadConfigAndFonts());
    if (config) {
        for (const std::string& family : request.families) {
            if (Match(config.get(), family, "", request.mustCover, found)) return found;
        }
        // Without this check, an empty language would ask for any default font.
        if (!request.language.empty() &&
            Match(config.get(), "", request.language, request.mustCover, found)) {
            return found;
        }
    }
    // Also reached when fontconfig could not load its configuration at all.
    for (const std::string& path : request.fallbackPaths) {
        if (QueryFile(path, request.mustCover, found)) return found;
    }
    std::string message = "No " + request.purpose + " found";
    if (!request.families.empty()) message += " (looked for " + Join(request.families) + ")";
    message += "; install the Debian package " + request.package + " (apt-get install " +
               request.package + ")";
    throw FontError(message);
}

}  // namespace engine
