#include "text_pool.h"

#include <cstdint>
#include <cstring>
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
  const auto whole = [utf8] { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); };
  if (utf8.empty() || qsizetype(utf8.size()) >= kOwnBlockFrom) return whole();
  // fromUtf8 drops one byte order mark at the start.
  const std::string_view text = utf8.starts_with("\xEF\xBB\xBF") ? utf8.substr(3) : utf8;
  const auto room = qsizetype(text.size()) + 1;
  if (m_left < room) {
    release();
    auto [block, data] = Block::allocate(kBlockUnits);
    if (!block) throw std::bad_alloc();
    m_block = block;
    m_next = data;
    m_left = kBlockUnits;
  }
  char16_t* const begin = m_next;
  char16_t* const end = decodeUtf8(text, begin);
  if (!end) return whole();  // with its replacement characters
  // Zero-terminated like every QString's text, for whoever reads utf16().
  *end = u'\0';
  m_next = end + 1;
  m_left -= m_next - begin;
  m_block->ref();
  return QString(QString::DataPointer(m_block, begin, end - begin));
}

char16_t* decodeUtf8(std::string_view utf8, char16_t* out) noexcept {
  auto s = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto end = s + utf8.size();
  const auto continues = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  while (s < end) {
    // ASCII eight bytes at a time.
    for (std::uint64_t word; end - s >= 8; s += 8, out += 8) {
      std::memcpy(&word, s, 8);
      if (word & 0x8080808080808080u) break;
      for (int i = 0; i < 8; ++i) out[i] = char16_t(s[i]);
    }
    if (s == end) break;
    const unsigned c = *s;
    if (c < 0x80) {
      *out++ = char16_t(c);
      s += 1;
    } else if (c < 0xC2) {
      return nullptr;  // a continuation byte, or an overlong form of ASCII
    } else if (c < 0xE0) {
      if (end - s < 2 || !continues(s[1])) return nullptr;
      *out++ = char16_t((c & 0x1F) << 6 | (s[1] & 0x3F));
      s += 2;
    } else if (c < 0xF0) {
      if (end - s < 3 || !continues(s[1]) || !continues(s[2])) return nullptr;
      const unsigned point = (c & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F);
      if (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF)) return nullptr;
      *out++ = char16_t(point);
      s += 3;
    } else if (c < 0xF5) {
      if (end - s < 4 || !continues(s[1]) || !continues(s[2]) || !continues(s[3])) return nullptr;
      const unsigned point = (c & 0x07) << 18 | (s[1] & 0x3F) << 12 | (s[2] & 0x3F) << 6 | (s[3] & 0x3F);
      if (point < 0x10000 || point > 0x10FFFF) return nullptr;
      *out++ = char16_t(0xD800 + ((point - 0x10000) >> 10));
      *out++ = char16_t(0xDC00 + ((point - 0x10000) & 0x3FF));
      s += 4;
    } else {
      return nullptr;
    }
  }
  return out;
}

}  // namespace json_fields
