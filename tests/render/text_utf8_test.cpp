/*
 * Checks decoding and encoding of UTF-8, including how malformed bytes and invalid code points
 * turn into the replacement character.
 */
#include "platform/render/text/utf8.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::u32string DecodeAll(std::string_view s) {
    std::u32string out;
    // DecodeUtf8 moves pos itself and has to advance on malformed input too, or this loop would
    // never end.
    for (std::size_t pos = 0; pos < s.size();) out += DecodeUtf8(s, pos);
    return out;
}

TEST(Utf8, DecodesEveryLength) {
    EXPECT_EQ(DecodeAll("Aé超\xF0\x9F\x98\x80"), std::u32string(U"Aé超\U0001F600"));
    EXPECT_EQ(DecodeAll("超级英雄城市"), std::u32string(U"超级英雄城市"));
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    constexpr char32_t R = kReplacementCharacter;
    struct Case {
        const char* name;
        std::string_view bytes;
        std::u32string expected;
    } cases[] = {
        {"stray continuation", "a\x80z", {U'a', R, U'z'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"truncated at the end", "\xE4\xB8", {R, R}},
        {"lead followed by ASCII", "\xE4Z", {R, U'Z'}},
        {"invalid lead byte", "\xFF!", {R, U'!'}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.expected) << c.name;
}

TEST(Utf8, EncodeRoundTripsAndRejectsInvalidCodePoints) {
    // Covers each encoded length from one to four bytes.
    for (char32_t cp : {U'A', U'é', U'超', char32_t{0xF004}, char32_t{0x1F600}}) {
        const std::string s = Utf8(cp);
        std::size_t pos = 0;
        EXPECT_EQ(DecodeUtf8(s, pos), cp);
        EXPECT_EQ(pos, s.size());
    }
    // A surrogate and the first value past U+10FFFF.
    EXPECT_EQ(Utf8(0xD800), Utf8(kReplacementCharacter));
    EXPECT_EQ(Utf8(0x110000), Utf8(kReplacementCharacter));
}

}  // namespace
}  // namespace engine
