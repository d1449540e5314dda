// Transient notices at the top of the window: a bold title over a lighter message, on grey at
// 20 % opacity unless colours are given, each for 3 seconds, one after another.
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kit {

class SnackBars : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
  Q_PROPERTY(QString title READ title NOTIFY currentChanged)
  Q_PROPERTY(QString message READ message NOTIFY currentChanged)
  Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY currentChanged)
  Q_PROPERTY(QColor textColor READ textColor NOTIFY currentChanged)
public:
  static constexpr int kDefaultDurationMs = 3000;
  static QColor defaultBackground();  // grey at 20 % opacity
  static QColor defaultTextColor();   // the theme gives no icon colour: black

  static SnackBars& instance();
  static SnackBars* create(QQmlEngine*, QJSEngine*);

  // Queues a snack bar; invalid colours take the default look.
  Q_INVOKABLE void show(const QString& title, const QString& message, const QColor& background = {},
                        const QColor& text = {});

  [[nodiscard]] bool showing() const { return m_showing; }
  [[nodiscard]] QString title() const { return m_current.title; }
  [[nodiscard]] QString message() const { return m_current.message; }
  [[nodiscard]] QColor backgroundColor() const { return m_current.background; }
  [[nodiscard]] QColor textColor() const { return m_current.text; }
  [[nodiscard]] int pending() const { return int(m_queue.size()); }

  // How long each bar shows, from the next bar on; tests shorten it rather than wait out the
  // real time.
  [[nodiscard]] int durationMs() const { return m_durationMs; }
  void setDurationMs(int ms) { m_durationMs = ms; }

  // Empties the queue and restores the default duration.
  void reset();

Q_SIGNALS:
  void currentChanged();

private:
  SnackBars();
  struct Bar {
    QString title, message;
    QColor background, text;
  };
  void next();

  QList<Bar> m_queue;
  Bar m_current;
  bool m_showing = false;
  int m_durationMs = kDefaultDurationMs;
  QTimer m_timer;
};

}  // namespace kit
