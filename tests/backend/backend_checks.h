// Shared expectations for the back-end tests: answers read with strict JSON types, and the
// records the seed file says the server should hold.
#pragma once

#include "backend_fixture.h"

#include <QFile>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace backend_test {

using Json = nlohmann::json;

// The answer as JSON when it is a JSON answer in UTF-8; otherwise no value and why.
inline std::optional<Json> jsonOf(const Answer& answer, QString* why) {
  if (answer.contentType != "application/json; charset=utf-8") {
    *why = QStringLiteral("content type %1 (status %2, %3)")
               .arg(QString::fromUtf8(answer.contentType))
               .arg(answer.status)
               .arg(answer.transportError);
    return std::nullopt;
  }
  try {
    return Json::parse(answer.body.toStdString());
  } catch (const std::exception& e) {
    *why = QStringLiteral("not JSON: %1").arg(QString::fromUtf8(answer.body));
    return std::nullopt;
  }
}

inline Json loadSeedFile() {
  QFile file(QStringLiteral(SCHOOL_BACKEND_SEED));
  if (!file.open(QIODevice::ReadOnly)) return Json();
  return Json::parse(file.readAll().toStdString());
}

// Compared by their dump: keys sorted, and 1 and 1.0 stay different as they do for the client.
inline QString dumped(const Json& json) { return QString::fromStdString(json.dump()); }

}  // namespace backend_test

// Reads an answer as JSON or fails the test with the reason.
#define BACKEND_JSON(var, answerExpr)                                 \
  backend_test::Json var;                                             \
  do {                                                                \
    QString why_;                                                     \
    const auto parsed_ = backend_test::jsonOf((answerExpr), &why_);   \
    QVERIFY2(parsed_.has_value(), qPrintable(why_));                  \
    var = *parsed_;                                                   \
  } while (false)
