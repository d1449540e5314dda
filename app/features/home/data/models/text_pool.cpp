#include "text_pool.h"

#include <new>

namespace json_fields {

namespace {
using Block = QTypedArrayData<char16_t>;
}

TextPool::~TextPool() { release(); }

void TextPool::release() {
  if (m_block && !m_block->deref()) Block::deallocate(m_block);
  m_block = nullptr;
  m_next = nullptr;
  m_left = 0;
}

QString TextPool::take(std::string_view utf8) {
  const QByteArrayView bytes(utf8.data(), qsizetype(utf8.size()));
  if (bytes.isEmpty() || bytes.size() >= kOwnBlockFrom) return QString::fromUtf8(bytes);
  // UTF-8 never decodes to more UTF-16 units than it has bytes.
  const auto room = bytes.size() + 1;
  if (m_left < room) {
    release();
    auto [block, data] = Block::allocate(kBlockUnits);
    if (!block) throw std::bad_alloc();
    m_block = block;
    m_next = data;
    m_left = kBlockUnits;
  }
  char16_t* const begin = m_next;
  // The decoder of QString::fromUtf8: the same text, byte order mark and replacement characters.
  char16_t* const end =
      reinterpret_cast<char16_t*>(m_decoder.appendToBuffer(reinterpret_cast<QChar*>(begin), bytes));
  // Zero-terminated like every QString's text, for whoever reads utf16().
  *end = u'\0';
  m_next = end + 1;
  m_left -= m_next - begin;
  m_block->ref();
  return QString(QString::DataPointer(m_block, begin, end - begin));
}

}  // namespace json_fields
