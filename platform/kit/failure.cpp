/*
 * Builds the printed forms of the application's failures and turns any caught exception into text:
 * the kit's failures by printed(), other std::exceptions by what(), and anything else by a fixed
 * text. what() stores the printed form in a mutable member, so the pointer it returns lasts until
 * the next what() on the same object.
 */
#include "failure.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace kit {

const char* Failure::what() const noexcept {
  m_what = printed().toStdString();
  return m_what.c_str();
}

QString AppException::printed() const {
  return m_message ? QStringLiteral("Exception: ") + *m_message : QStringLiteral("Exception");
}

// Filled in one pass, so a "%1" inside a value is not replaced again.
TypeError TypeError::mismatch(const QString& where, const QString& expected, const QString& found) {
  return TypeError(QStringLiteral("TypeError: %1: expected %2, found %3").arg(where, expected, found));
}

QString TransportError::printed() const {
  return QStringLiteral("ClientException: %1, uri=%2").arg(m_message, m_url);
}

// A map {"a": 1} prints as compact JSON {"a":1}; an invalid or null variant prints null.
static QString printedDetails(const QVariant& details) {
  if (!details.isValid() || details.isNull()) return QStringLiteral("null");
  if (details.typeId() == QMetaType::QString) return details.toString();
  const auto json = QJsonValue::fromVariant(details);
  if (json.isObject() || json.isArray())
    return QString::fromUtf8(QJsonDocument::fromVariant(details).toJson(QJsonDocument::Compact));
  return details.toString();
}

QString PlatformException::printed() const {
  return QStringLiteral("PlatformException(%1, %2, %3, null)")
      .arg(m_code, m_message.value_or(QStringLiteral("null")), printedDetails(m_details));
}

QString printedForm(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Failure& f) {
    return f.printed();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

}  // namespace kit
