/*
 * Runs Utf16ToUtf8OrEmpty over named wide-string cases and compares each result with the expected
 * UTF-8 bytes, null input included.
 */
#include <gtest/gtest.h>

#include <string>

#include "utils.h"

namespace {

struct ConversionCase {
  const char* name;
  const wchar_t* text;
  std::string expected;
};

// Makes gtest print a case by its name rather than as a byte dump of the struct.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class Utf16ToUtf8OrEmptyTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Utf16ToUtf8OrEmptyTest, Converts) {
  EXPECT_EQ(Utf16ToUtf8OrEmpty(GetParam().text), GetParam().expected);
}

// Only a high surrogate followed by a low one is accepted, and the SurrogatePair case becomes one
// four-byte sequence between the two letters. A lone high surrogate, a lone low one, or a low
// before a high each make the whole result empty, with no partial text.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16ToUtf8OrEmptyTest,
    ::testing::Values(
        ConversionCase{"Null", nullptr, ""},
        ConversionCase{"Empty", L"", ""},
        ConversionCase{"Ascii", L"--verbose=1", "--verbose=1"},
        // "مرحبا" in two-byte UTF-8 sequences.
        ConversionCase{"Arabic", L"\u0645\u0631\u062d\u0628\u0627",
                       "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7"},
        ConversionCase{"SurrogatePair", L"a\xd83d\xde00z", "a\xf0\x9f\x98\x80z"},
        ConversionCase{"UnpairedHighSurrogate", L"ab\xd800", ""},
        ConversionCase{"UnpairedLowSurrogateInside", L"a\xdc00z", ""},
        ConversionCase{"SurrogatesInWrongOrder", L"\xde00\xd83d", ""}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

}  // namespace
