// What `MessageCard` says to assistive technology: the message's title and whether it has been
// read, in the interface language.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class MessageCardText : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  static MessageCardText* create(QQmlEngine*, QJSEngine*);

  // "<title>, unread message" / "<title>, read message", or the Arabic words while the
  // interface is Arabic; language only makes a binding follow the interface language.
  [[nodiscard]] Q_INVOKABLE static QString accessibleName(const QString& title, bool isRead,
                                                           const QString& language = {});

private:
  using QObject::QObject;
};
