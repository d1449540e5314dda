#include "json_reader.h"

#include <QString>

#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "failure.h"

namespace kit {

namespace {

// Builds the value from the parser's events. Unlike the library's own builder it stops at
// kMaxJsonDepth, and it finds repeated keys of an insertion-ordered object through an index
// instead of a linear search per key (which made a wide object quadratic).
template <class Json>
class Builder {
public:
  using number_integer_t = typename Json::number_integer_t;
  using number_unsigned_t = typename Json::number_unsigned_t;
  using number_float_t = typename Json::number_float_t;
  using string_t = typename Json::string_t;
  using binary_t = typename Json::binary_t;

  explicit Builder(Json& root) : m_root(root) { m_stack.reserve(kMaxJsonDepth); }

  bool null() { return put(Json(nullptr)); }
  bool boolean(bool value) { return put(Json(value)); }
  bool number_integer(number_integer_t value) { return put(Json(value)); }
  bool number_unsigned(number_unsigned_t value) { return put(Json(value)); }
  bool number_float(number_float_t value, const string_t&) { return put(Json(value)); }
  bool string(string_t& value) { return put(Json(std::move(value))); }
  bool binary(binary_t& value) { return put(Json::binary(std::move(value))); }

  bool start_object(std::size_t) { return open(Json::value_t::object); }
  bool start_array(std::size_t) { return open(Json::value_t::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(string_t& name) {
    Frame& frame = m_stack.back();
    if constexpr (kOrdered) {
      auto& members = frame.members;
      std::size_t at = members.size();
      if (!frame.index.empty()) {
        if (const auto it = frame.index.find(name); it != frame.index.end()) at = it->second;
      } else {
        for (std::size_t i = 0; i < members.size() && at == members.size(); ++i)
          if (members[i].first == name) at = i;
      }
      if (at < members.size()) {
        members[at].second = Json();  // a repeated key: its last value wins, in its first place
      } else {
        members.emplace_back(std::move(name), Json());
        if (!frame.index.empty()) {
          frame.index.emplace(members.back().first, at);
        } else if (members.size() == kIndexFrom) {
          for (std::size_t i = 0; i < members.size(); ++i) frame.index.emplace(members[i].first, i);
        }
      }
      m_member = &members[at].second;
    } else {
      m_member = &(*frame.value)[std::move(name)];
      *m_member = Json();
    }
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& error) {
    m_error = error.id;
    m_position = position;
    m_tokenSize = token.size();
    return false;
  }

  [[nodiscard]] bool tooDeep() const { return m_tooDeep; }
  [[nodiscard]] int errorId() const { return m_error; }
  [[nodiscard]] std::size_t position() const { return m_position; }
  [[nodiscard]] std::size_t tokenSize() const { return m_tokenSize; }

private:
  static constexpr bool kOrdered = std::is_same_v<Json, nlohmann::ordered_json>;
  // Objects smaller than this are searched; larger ones get an index.
  static constexpr std::size_t kIndexFrom = 16;

  struct Frame {
    Json* value = nullptr;
    // An ordered object's members until it closes: a vector whose key is not const moves its
    // elements when it grows, where the object's own storage would copy them, subtrees and all.
    std::vector<std::pair<string_t, Json>> members;
    std::unordered_map<string_t, std::size_t> index;
  };

  // Where the next value goes: the root, the end of the open array, or the open member.
  Json* slot() {
    if (m_stack.empty()) return &m_root;
    Json* container = m_stack.back().value;
    if (container->is_array()) {
      auto& array = container->template get_ref<typename Json::array_t&>();
      array.emplace_back();
      return &array.back();
    }
    return m_member;
  }

  bool put(Json&& value) {
    *slot() = std::move(value);
    return true;
  }

  bool open(typename Json::value_t type) {
    if (m_stack.size() >= std::size_t(kMaxJsonDepth)) {
      m_tooDeep = true;
      return false;
    }
    Json* value = slot();
    *value = Json(type);
    m_stack.push_back(Frame{value, {}, {}});
    return true;
  }

  bool close() {
    if constexpr (kOrdered) {
      Frame& frame = m_stack.back();
      if (frame.value->is_object()) {
        auto& object = frame.value->template get_ref<typename Json::object_t&>();
        object.reserve(frame.members.size());
        for (auto& [name, value] : frame.members)
          object.Container::emplace_back(std::move(name), std::move(value));
      }
    }
    m_stack.pop_back();
    return true;
  }

  Json& m_root;
  std::vector<Frame> m_stack;
  Json* m_member = nullptr;
  bool m_tooDeep = false;
  int m_error = 0;
  std::size_t m_position = 0;
  std::size_t m_tokenSize = 0;
};

// Offset of the bracket that opens level kMaxJsonDepth + 1. Only called once the parser has
// stopped there, so everything before it is well-formed JSON.
std::size_t tooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

template <class Json>
Json read(std::string_view text) {
  Json root;
  Builder<Json> builder(root);
  if (Json::sax_parse(text.begin(), text.end(), &builder)) return root;
  if (builder.tooDeep())
    throw FormatError(QStringLiteral("Nested deeper than %1 levels (at offset %2)")
                          .arg(kMaxJsonDepth)
                          .arg(qulonglong(tooDeepAt(text))));
  // Out of range (a number beyond a double, such as 1e400): the parser stops after its token.
  if (builder.errorId() == 406) {
    const std::size_t end = builder.position();
    throw FormatError(QStringLiteral("Number out of range (at offset %1)")
                          .arg(qulonglong(end >= builder.tokenSize() ? end - builder.tokenSize() : 0)));
  }
  // The library's own message quotes the text it read: only the position goes out.
  const std::size_t position = builder.position();
  if (position > text.size())
    throw FormatError(QStringLiteral("Unexpected end of input (at offset %1)").arg(qulonglong(text.size())));
  throw FormatError(QStringLiteral("Unexpected character (at offset %1)").arg(qulonglong(position ? position - 1 : 0)));
}

}  // namespace

nlohmann::ordered_json readOrderedJson(std::string_view utf8) { return read<nlohmann::ordered_json>(utf8); }
nlohmann::json readJson(std::string_view utf8) { return read<nlohmann::json>(utf8); }

}  // namespace kit
