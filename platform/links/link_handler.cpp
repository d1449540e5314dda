/*
 * Opens links through the platform channel. openLink parses the target, and launchUrl sends it
 * fully encoded as the "url" argument of the "launch" call and requires a boolean answer.
 */
#include "link_handler.h"

#include "kit/failure.h"
#include "messaging/channel.h"

namespace links {

namespace {
constexpr auto kChannel = "LinkOpenerChannel";
}

// Kept out of the coroutine (g++ 12 cannot put a braced JSON object's literals in its frame).
static nlohmann::json launchArguments(const QUrl& url) {
  return nlohmann::json{{"url", url.toString(QUrl::FullyEncoded).toStdString()}};
}

// Names the JSON kind for the mismatch message; anything that is not null, a number, a text or a
// list reads as a map.
static QString kindOf(const nlohmann::json& value) {
  if (value.is_null()) return QStringLiteral("null");
  if (value.is_number()) return QStringLiteral("a number");
  if (value.is_string()) return QStringLiteral("a text");
  if (value.is_array()) return QStringLiteral("a list");
  return QStringLiteral("a map");
}

QCoro::Task<bool> launchUrl(QUrl url) {
  const nlohmann::json result =
      co_await platform::invokeMethod(QString::fromLatin1(kChannel), QStringLiteral("launch"), launchArguments(url));
  if (!result.is_boolean())
    throw kit::TypeError::mismatch(QStringLiteral("launch result"), QStringLiteral("a boolean"), kindOf(result));
  co_return result.get<bool>();
}

QCoro::Task<> openLink(QString target) {
  // Tolerant mode accepts loose input such as unescaped spaces, so only targets it cannot parse
  // fail here.
  const QUrl url(target, QUrl::TolerantMode);
  if (!url.isValid()) throw kit::FormatError(QStringLiteral("Invalid URI"));
  const bool opened = co_await launchUrl(url);
  // A false answer becomes an error that carries the raw target.
  if (!opened) throw kit::AppException(QStringLiteral("Could not launch ") + target);
}

}  // namespace links
