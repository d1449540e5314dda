// What every fuzz target asserts beyond "no crash": failures are of the documented kinds, their
// printed forms never quote the input, and what was read comes back equal after a round trip.
// A broken assertion aborts, which the fuzzer reports with the input that caused it.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void fail(const char* what, const QString& detail = {}) {
  std::fprintf(stderr, "fuzz check failed: %s %s\n", what, qPrintable(detail));
  std::abort();
}

inline void check(bool ok, const char* what, const QString& detail = {}) {
  if (!ok) fail(what, detail);
}

// A printed form made of our own words, positions and names only: short, and none of the
// characters that a quoted input would bring along.
inline void checkNotQuoting(const QString& printed) {
  check(printed.size() <= 200, "printed form too long", printed.left(200));
  for (const QChar c : printed) {
    const bool ok = c.isLetterOrNumber() || QStringLiteral(" .,:;()'_-/?<>").contains(c);
    check(ok && c.unicode() < 128, "printed form quotes the input", printed);
  }
}

inline QByteArray bytesOf(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace fuzz
