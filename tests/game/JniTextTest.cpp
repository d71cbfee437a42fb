// Java strings (UTF-16) and real UTF-8, both ways.
#include <gtest/gtest.h>

#include "engine/jni/Jni.h"

using engine::jni::utf16ToUtf8;
using engine::jni::utf8ToUtf16;

// Compares each text with itself after a trip to UTF-16 and back, covering characters of one to
// four bytes.
TEST(JniTextTest, RoundTrips) {
    const char* texts[] = {
        "", "plain", "caf\xc3\xa9", "\xe2\x82\xac 5", "bear \xf0\x9f\x90\xbb", "nul\0inside"};
    for (const char* t : texts) {
        std::string s(t);
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(s)), s) << s;
    }
    // The length is given because a string built from the bare literal would end at the first NUL
    // and hold only "a".
    std::string withNul("a\0b", 3);
    EXPECT_EQ(utf8ToUtf16(withNul), std::u16string(u"a\0b", 3)) << "U+0000 is one byte, not C0 80";
    EXPECT_EQ(utf16ToUtf8(std::u16string(u"a\0b", 3)), withNul);
}

TEST(JniTextTest, SurrogatePairsBecomeFourBytes) {
    // U+1F43B less 0x10000 is 0xF43B; its upper bits give D83D and its lower ten DC3B. The pair
    // must be joined before encoding, or it would come out as two three-byte sequences.
    EXPECT_EQ(utf16ToUtf8(u"\U0001F43B"), "\xf0\x9f\x90\xbb");
    EXPECT_EQ(utf8ToUtf16("\xf0\x9f\x98\x80"), u"\U0001F600");
    // The highest code point there is; the broken input F4 90 80 80 in the next test lies just one
    // past it.
    EXPECT_EQ(utf8ToUtf16("\xf4\x8f\xbf\xbf"), u"\U0010FFFF");
}

TEST(JniTextTest, BrokenInputBecomesReplacementCharacters) {
    // A high half alone, a low half alone, and a high half before an ordinary letter, which must
    // survive. The literal is split because "b" is a hex digit and would otherwise join the
    // escape.
    const std::u16string lone[] = {u"\xD83D", u"\xDC3B",
                                   u"a\xD83D"
                                   u"b"};
    const std::string expected[] = {"\xef\xbf\xbd", "\xef\xbf\xbd",
                                    "a\xef\xbf\xbd"
                                    "b"};
    for (size_t i = 0; i < std::size(lone); ++i) EXPECT_EQ(utf16ToUtf8(lone[i]), expected[i]);

    // Each rejected byte gives its own U+FFFD, so the three bytes of an encoded surrogate become
    // three.
    const std::pair<std::string, std::u16string> bytes[] = {
        {"\xc0\x80", u"\uFFFD\uFFFD"},            // modified UTF-8's NUL is not real UTF-8
        {"\xed\xa0\xbd", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"ab\xe2\x82", u"ab\uFFFD\uFFFD"},                  // cut short
        {"\xff", u"\uFFFD"},
    };
    for (const auto& [in, out] : bytes) EXPECT_EQ(utf8ToUtf16(in), out);
}

TEST(JniTextTest, WithoutAVmNothingIsFound) {
    EXPECT_EQ(engine::jni::env(), nullptr);
    EXPECT_FALSE(engine::jni::findStaticMethod("java/lang/System", "gc", "()V"));
    // With neither an environment nor a string, the helpers return empty values, so callers need
    // no check of their own.
    EXPECT_EQ(engine::jni::toUtf8(nullptr, nullptr), "");
    EXPECT_TRUE(engine::jni::toStrings(nullptr, nullptr).empty());
}
