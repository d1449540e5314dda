// The actions of `SchoolDrawer` (SchoolDrawer.qml): the messages, the profile, the settings and
// signing out. The drawer keeps no state; these act on the student it was given.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SchoolDrawerActions : public QObject {
  Q_OBJECT
  QML_ELEMENT
public:
  using QObject::QObject;

  // Pushes the messages of studentId.
  Q_INVOKABLE static void openMessages(qint64 studentId);
  // Push the named routes on top of the home screen.
  Q_INVOKABLE static void openProfile();
  Q_INVOKABLE static void openSettings();
  // Starts a sign-out and returns at once; a second tap starts a second one.
  Q_INVOKABLE static void signOut(const QString& personalId);

  // Tells the back-end, then removes "student_data" and "student_id", prints "Logged out" and
  // replaces the stack with "/loginView". Whatever fails on the way, the local sign-out is done
  // all the same; the user sees no message.
  static QCoro::Task<> logout(QString personalId);
};
