// The texts of one answer's records, decoded into shared blocks: one allocation for many texts
// instead of one each. Every text holds a reference to its block, so a block goes with the last
// text taken from it, and a text that is changed later detaches like any shared QString. Blocks
// stay small, so a text kept on its own keeps little memory with it.
#pragma once

#include <QString>
#include <QStringDecoder>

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
  // Stateless: every text is decoded on its own.
  QStringDecoder m_decoder{QStringDecoder::Utf8, QStringConverter::Flag::Stateless};
};

}  // namespace json_fields
