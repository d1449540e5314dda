// Failures of the application: C++ exceptions that keep the printed forms users and logs see.
#pragma once

#include <QString>
#include <QVariant>

#include <exception>
#include <optional>
#include <string>

namespace kit {

// Base of every failure the application raises itself.
class Failure : public std::exception {
public:
  // What a screen or a console line shows for this failure.
  [[nodiscard]] virtual QString printed() const = 0;
  const char* what() const noexcept override;

private:
  mutable std::string m_what;
};

// An exception with one optional message: "Exception: <message>" or "Exception".
class AppException : public Failure {
public:
  AppException() = default;
  explicit AppException(QString message) : m_message(std::move(message)) {}
  [[nodiscard]] const std::optional<QString>& message() const { return m_message; }
  [[nodiscard]] QString printed() const override;

private:
  std::optional<QString> m_message;
};

// A value of the wrong kind (JSON member, stored preference, rejected record).
class TypeError : public Failure {
public:
  explicit TypeError(QString text) : m_text(std::move(text)) {}
  // "TypeError: <where>: expected <expected>, found <found>", e.g.
  // "TypeError: Student.student_id: expected an integer, found a text". Only kinds are named,
  // never values: the value could be a password or part of an answer.
  static TypeError mismatch(const QString& where, const QString& expected, const QString& found);
  [[nodiscard]] QString printed() const override { return m_text; }

private:
  QString m_text;
};

// Text that is not JSON, or bytes that do not decode in the named charset:
// "FormatException: <message>". Messages name a position, never the offending text.
class FormatError : public Failure {
public:
  explicit FormatError(QString message) : m_message(std::move(message)) {}
  [[nodiscard]] const QString& message() const { return m_message; }
  [[nodiscard]] QString printed() const override { return QStringLiteral("FormatException: ") + m_message; }

private:
  QString m_message;
};

// The HTTP client could not complete the request (connection, TLS, ...):
// "ClientException: <message>, uri=<url>".
class TransportError : public Failure {
public:
  TransportError(QString message, QString url) : m_message(std::move(message)), m_url(std::move(url)) {}
  [[nodiscard]] const QString& message() const { return m_message; }
  [[nodiscard]] const QString& url() const { return m_url; }
  [[nodiscard]] QString printed() const override;

private:
  QString m_message;
  QString m_url;
};

// A failure reported by a native plugin over a channel: code, message and details.
class PlatformException : public Failure {
public:
  PlatformException(QString code, std::optional<QString> message = {}, QVariant details = {})
      : m_code(std::move(code)), m_message(std::move(message)), m_details(std::move(details)) {}
  [[nodiscard]] const QString& code() const { return m_code; }
  [[nodiscard]] const std::optional<QString>& message() const { return m_message; }
  [[nodiscard]] const QVariant& details() const { return m_details; }
  [[nodiscard]] QString printed() const override;

private:
  QString m_code;
  std::optional<QString> m_message;
  QVariant m_details;
};

// The printed form of any caught failure (also of foreign std::exceptions).
[[nodiscard]] QString printedForm(const std::exception_ptr& error);

}  // namespace kit
