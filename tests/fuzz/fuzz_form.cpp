// The local back-end's form parsing: a request body (or query) as the back-end reads it. The
// fields read are encoded again by the client's form encoder, read again and compared, and every
// integer the back-end accepts is checked against its text.
#include "kit/form_codec.h"
#include "form_fields.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto first = backend::FormFields::parse(fuzz::bytesOf(data, size));
  if (!first) return 0;
  QList<std::pair<QString, QString>> fields;
  for (auto it = first->values().constBegin(); it != first->values().constEnd(); ++it) {
    fields.append({it.key(), it.value()});
    if (const auto value = first->integer(it.key())) {
      bool ok = false;
      fuzz::check(it.value().toLongLong(&ok, 10) == *value && ok && !it.value().startsWith(u'+') &&
                      !it.value().contains(u' '),
                  "integer is not its decimal text", it.value());
    }
  }
  const auto second = backend::FormFields::parse(kit::formEncode(fields));
  fuzz::check(second && second->values() == first->values(), "form fields changed");
  return 0;
}
