// What the profile screen (ProfileView.qml) asks of C++: at construction, a new ProfileController
// handed to the registry (the registered one comes back); then the rebuilds of its body, each
// of which prints "isLoading: " and the flag.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QList>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include "features/profile/controller/profile_controller.h"

class ProfileScreen : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(ProfileController* controller READ controller CONSTANT)
  Q_PROPERTY(int buildCount READ buildCount NOTIFY built)
public:
  // Registers a new controller; made while the route is built, so it belongs to the route.
  explicit ProfileScreen(QObject* parent = nullptr);

  [[nodiscard]] ProfileController* controller() const { return m_controller; }
  [[nodiscard]] int buildCount() const { return m_buildCount; }

  // The page is complete: the body's first build.
  void classBegin() override {}
  void componentComplete() override;

Q_SIGNALS:
  void built();

private:
  // Several changes in one turn of the event loop make one rebuild.
  void scheduleBuild();
  void build();
  // The body follows what its last build read: the flag alone while loading, everything after.
  void follow();

  QPointer<ProfileController> m_controller;
  QList<QMetaObject::Connection> m_reads;
  int m_buildCount = 0;
  bool m_scheduled = false;
};
