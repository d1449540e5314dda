// Named-route navigation: a stack of routes (named ones from the route table, and pushed pages),
// push by name with an argument the new screen reads once, push a page, replace the whole
// stack, back. NavigatorView.qml shows the stack in a StackView with each route's transition.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QJSValue>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace kit {

class Navigator : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY stackChanged)
  Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
  Q_PROPERTY(QVariant arguments READ arguments NOTIFY stackChanged)
public:
  enum Transition { Fade = 0, SlideDown = 1, Default = 2 };
  Q_ENUM(Transition)

  struct Route {
    QString name;
    QUrl page;  // the screen's QML component
    Transition transition = Fade;
  };

  static Navigator& instance();
  static Navigator* create(QQmlEngine*, QJSEngine*);

  // The route table, taken once at the shell's first build.
  void setRoutes(QList<Route> routes);
  [[nodiscard]] const QList<Route>& routes() const { return m_table; }

  Q_INVOKABLE void toNamed(const QString& name, const QVariant& argument = {});
  Q_INVOKABLE void offAllNamed(const QString& name, const QVariant& argument = {});
  // Pushes a page (a QML component with initial properties) with the default transition.
  Q_INVOKABLE void to(const QUrl& page, const QVariantMap& properties = {});
  Q_INVOKABLE void back();

  [[nodiscard]] QString currentRoute() const;  // empty for a pushed page
  [[nodiscard]] int depth() const { return int(m_stack.size()); }
  // The current route's argument (invalid when none was given).
  [[nodiscard]] QVariant arguments() const;
  [[nodiscard]] Q_INVOKABLE QStringList stackNames() const;

  // The view makes the page of routeId (announced by pushRequested) through this: controllers
  // registered while make runs belong to that route. Gives the page make returned.
  Q_INVOKABLE QObject* buildPage(int routeId, const QJSValue& make);
  QObject* buildPage(quint64 routeId, const std::function<QObject*()>& make);

  // Forgets the stack, the route table and the view (the run ends).
  void reset();

Q_SIGNALS:
  void stackChanged();
  // For the view: show page on top (or instead of everything when replaceAll).
  void pushRequested(int routeId, const QUrl& page, const QVariantMap& properties, int transition,
                     bool replaceAll);
  void popRequested(int transition);

private:
  Navigator() = default;  // one instance: instance(), also for QML
  struct Entry {
    quint64 id = 0;
    QString name;
    QVariant argument;
    Transition transition = Fade;
    QPointer<QObject> page;
  };
  const Route* findRoute(const QString& name) const;
  void show(const Entry& entry, const QUrl& page, const QVariantMap& properties, bool replaceAll);

  QList<Route> m_table;
  QList<Entry> m_stack;
  quint64 m_nextId = 0;
};

}  // namespace kit
