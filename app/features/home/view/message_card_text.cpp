#include "message_card_text.h"

#include <QJSEngine>

#include "kit/translations.h"

MessageCardText* MessageCardText::create(QQmlEngine*, QJSEngine*) { return new MessageCardText; }

QString MessageCardText::accessibleName(const QString& title, bool isRead, const QString&) {
  // Not words the screen shows, so not keys of the translation table.
  if (kit::Translations::instance().language() == QStringLiteral("ar"))
    return title + QStringLiteral("، ") + (isRead ? QStringLiteral("رسالة مقروءة") : QStringLiteral("رسالة غير مقروءة"));
  return title + QStringLiteral(", ") + (isRead ? QStringLiteral("read message") : QStringLiteral("unread message"));
}
