#pragma once

// Finds the system fonts the game draws with: a CJK text font and the icon font, through
// fontconfig, with known file paths as a fallback.

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A font that cannot be found or opened; the message says what to install or fix.
class FontError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A font face on disk.
struct FontFile {
    std::string path;    // font file (.ttf, .otf, .ttc)
    int faceIndex = 0;   // face inside a collection file
    std::string family;  // family name as fontconfig reports it
};

// What font to look for and what to say when there is none.
struct FontRequest {
    std::string purpose;                     // e.g. "CJK text font", used in the error
    std::vector<std::string> families;       // preferred families, in order
    std::string language;                    // fontconfig language for a last try ("" = none)
    std::u32string mustCover;                // code points the font must contain
    std::vector<std::string> fallbackPaths;  // files tried when fontconfig finds none
    std::string package;                     // Debian package that provides the font
};

FontRequest CjkFontRequest();   // WenQuanYi Micro Hei or Noto CJK, covering Chinese text
FontRequest IconFontRequest();  // Font Awesome, covering its private-use icons

// Finds the first font that covers request.mustCover; throws FontError naming the package.
FontFile LocateFont(const FontRequest& request);

}  // namespace engine
