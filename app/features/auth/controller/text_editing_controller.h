// The text of one input field, kept outside the field so that a rebuilt field shows what was
// typed. Listeners connect to textChanged.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TextEditingController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("owned by its controller")
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
  using QObject::QObject;

  [[nodiscard]] QString text() const { return m_text; }
  void setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    Q_EMIT textChanged();
  }

Q_SIGNALS:
  void textChanged();

private:
  QString m_text;
};
