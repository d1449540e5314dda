// Hostile inputs of the three kinds that once crashed or froze the client: a value nested far
// deeper than any record, a number beyond a double, and an object with very many keys.
#pragma once

#include <QByteArray>

namespace hostile {

inline constexpr int kDeep = 100000;
inline constexpr int kWide = 100000;

// levels brackets around inner.
inline QByteArray nested(int levels, const QByteArray& inner = "1") {
  return QByteArray(levels, '[') + inner + QByteArray(levels, ']');
}

// An object's members "k0":0 ... without braces, to be put before real members.
inline QByteArray manyMembers(int count = kWide) {
  QByteArray out;
  out.reserve(count * 12);
  for (int i = 0; i < count; ++i) out += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ',';
  return out;
}

// {"k0":0,...,<members>}: real members after many others.
inline QByteArray wideObject(const QByteArray& members) { return '{' + manyMembers() + members + '}'; }

}  // namespace hostile
