// The texts of one answer's records, decoded into shared blocks: one allocation for many texts
// instead of one each. Every text holds a reference to its block, so a block goes with the last
// text taken from it, and a text that is changed later detaches like any shared QString. Blocks
// stay small, so a text kept on its own keeps little memory with it.
#pragma once

#include <QString>

#include <string_view>

namespace json_fields {

class TextPool {
public:
  TextPool() = default;
  ~TextPool();
  TextPool(const TextPool&) = delete;
  TextPool& operator=(const TextPool&) = delete;

  // The text of utf8, exactly as QString::fromUtf8 gives it.
  [[nodiscard]] QString take(std::string_view utf8);

  // Units in one block (each text also takes one for its terminating zero). Longer texts get an
  // allocation of their own.
  static constexpr qsizetype kBlockUnits = 64 * 1024;
  static constexpr qsizetype kOwnBlockFrom = kBlockUnits / 8;

private:
  void release();

  QTypedArrayData<char16_t>* m_block = nullptr;
  char16_t* m_next = nullptr;
  qsizetype m_left = 0;
};

// Well-formed UTF-8 to UTF-16 at out, which has room for utf8.size() units; the end of what was
// written, or null when utf8 is not well-formed UTF-8.
[[nodiscard]] char16_t* decodeUtf8(std::string_view utf8, char16_t* out) noexcept;

}  // namespace json_fields
