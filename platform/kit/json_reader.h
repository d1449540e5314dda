// The one JSON reader for text from outside (back-end answers, store files, channel replies).
// Whatever the text, reading takes time linear in its size and number of keys and either gives a
// value or throws kit::FormatError, whose message names a position and never the text itself.
//
// Values nested deeper than kMaxJsonDepth are refused: no record is deeper than three levels,
// and the bound keeps every later walk of a value (printing, copying, comparing) off a deep
// recursion, whatever the stack of the thread that reads.
#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace kit {

inline constexpr int kMaxJsonDepth = 64;

// Members keep the text's order; a repeated key keeps its first place and its last value.
[[nodiscard]] nlohmann::ordered_json readOrderedJson(std::string_view utf8);
[[nodiscard]] nlohmann::json readJson(std::string_view utf8);

}  // namespace kit
