#pragma once

// UTF-8 decoding and encoding for text layout and for building strings with icon code points.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;  // stands in for malformed bytes

// Decodes the code point starting at byte `pos` and moves `pos` past it. Malformed input
// (stray continuation bytes, truncated or overlong sequences, surrogates, values above
// U+10FFFF) yields U+FFFD and skips one byte. Requires pos < text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a code point; invalid code points append U+FFFD.
void AppendUtf8(std::string& out, char32_t codepoint);

// The UTF-8 form of one code point, e.g. Utf8(0xF004) for a heart icon.
std::string Utf8(char32_t codepoint);

}  // namespace engine
