// Identifies one form: its fields attach themselves while they are on screen, and validate()
// runs every attached field's check at once (each shows or clears its own error text).
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class FormKey : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("owned by its controller")
public:
  using QObject::QObject;

  // field must have an invokable validate() returning true when its check passes.
  Q_INVOKABLE void attach(QObject* field);
  Q_INVOKABLE void detach(QObject* field);

  // False when any check fails, and when no field is on screen (nothing was checked).
  bool validate();
  [[nodiscard]] bool hasFields() const;

private:
  QList<QPointer<QObject>> m_fields;
};
