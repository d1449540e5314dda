// The state of a LinkifiedText: the text's runs (linkifier.h) as rich text for a QML Text, the
// link the keyboard is on, and what a tap on a link does: it starts the link handler and does
// not wait for it, so a failure is reported on the console as an unhandled one.
#pragma once

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "linkifier.h"

namespace links {

class Linkifier : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(int linkCount READ linkCount NOTIFY textChanged)
  Q_PROPERTY(int focusedLink READ focusedLink WRITE setFocusedLink NOTIFY focusedLinkChanged)
  Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor NOTIFY focusedLinkChanged)
  Q_PROPERTY(QString richText READ richText NOTIFY richTextChanged)
  Q_PROPERTY(QColor linkColor READ linkColor CONSTANT)
public:
  // The handler a tap runs: the link's target and its shown text.
  using Handler = std::function<QCoro::Task<>(QString target, QString text)>;

  // The accent blue of the links.
  static constexpr QRgb kLinkColor = 0xFF448AFF;

  explicit Linkifier(QObject* parent = nullptr);

  [[nodiscard]] QString text() const { return m_text; }
  void setText(const QString& text);
  [[nodiscard]] const QList<Run>& runs() const { return m_runs; }
  [[nodiscard]] int linkCount() const { return int(m_links.size()); }
  // -1: none.
  [[nodiscard]] int focusedLink() const { return m_focused; }
  void setFocusedLink(int index);
  [[nodiscard]] QColor focusColor() const { return m_focusColor; }
  void setFocusColor(const QColor& color);
  [[nodiscard]] QColor linkColor() const { return QColor::fromRgba(kLinkColor); }
  // Plain runs escaped, each link an anchor whose href is its index among the links.
  [[nodiscard]] QString richText() const;

  [[nodiscard]] Q_INVOKABLE QString linkText(int index) const;
  [[nodiscard]] Q_INVOKABLE QString linkTarget(int index) const;
  // A tap on the link named by href (its index); anything else is ignored.
  Q_INVOKABLE void activate(const QString& href);
  // Enter or space on the link the keyboard is on.
  Q_INVOKABLE void activateFocused();

  // The default opens the link with the system (link_handler.h).
  void setHandler(Handler handler) { m_handler = std::move(handler); }

Q_SIGNALS:
  void textChanged();
  void focusedLinkChanged();
  void richTextChanged();

private:
  void activateIndex(int index);

  QString m_text;
  QList<Run> m_runs;
  QList<int> m_links;  // indexes of the link runs
  int m_focused = -1;
  QColor m_focusColor = QColor(0x40, 0x8A, 0xFF, 0x40);
  Handler m_handler;
};

}  // namespace links
