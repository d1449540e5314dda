// The two stores' file readers. The first byte picks the file (even: preferences, odd: the small
// file store); the rest is its content. What was read is written as the store writes it, read
// again and compared, and every value is also read the way the store serves it.
#include "fuzz_check.h"
#include "kit/failure.h"
#include "stores/store_files.h"

using namespace platform;

namespace {

const QString kPath = QStringLiteral("store.json");

void serveEach(const StoreJson& values) {
  for (auto it = values.begin(); it != values.end(); ++it) {
    (void)variantFromJson(it.value());
    (void)jsonTypeName(it.value());
  }
}

void readPreferences(const QByteArray& bytes) {
  const PreferencesFile first = readPreferencesFile(bytes, kPath);
  serveEach(first.values);
  const PreferencesFile second = readPreferencesFile(writePreferencesFile(first), kPath);
  fuzz::check(first.values == second.values && first.foreign == second.foreign, "preferences changed");
}

void readFileStore(const QByteArray& bytes) {
  const StoreJson first = readFileStoreFile(bytes, kPath);
  serveEach(first);
  fuzz::check(readFileStoreFile(writeFileStoreFile(first), kPath) == first, "file store changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
  try {
    if (data[0] % 2 == 0)
      readPreferences(bytes);
    else
      readFileStore(bytes);
  } catch (const kit::FormatError& e) {
    fuzz::checkNotQuoting(e.printed());
  }
  return 0;
}
