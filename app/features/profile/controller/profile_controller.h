// `ProfileController`: the signed-in student, the class and its subjects as the profile screen
// shows them, freshly loaded for the stored student id. Registered by the profile screen and
// released with its route; each registration loads once.
#pragma once

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/services/student_service.h"
#include "kit/controller.h"

// The printed form of a class record on the console: its JSON object, compact.
[[nodiscard]] QString printedClassInfo(const ClassModel& classInfo);

class ProfileController : public kit::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the profile screen")
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
  Q_PROPERTY(QString studentName READ studentName NOTIFY studentChanged)
  Q_PROPERTY(QString studentEmail READ studentEmail NOTIFY studentChanged)
  Q_PROPERTY(QString studentPersonalId READ studentPersonalId NOTIFY studentChanged)
  Q_PROPERTY(QString className READ className NOTIFY classInfoChanged)
  Q_PROPERTY(QStringList subjectNames READ subjectNames NOTIFY subjectsChanged)
public:
  ProfileController();

  // Registration hook: starts loadStudentData without waiting for it.
  void onInit() override;

  // The stored id, then the student, its class and the class's subjects, one after the other.
  // A failed back-end call ends the load with the "Error" snack bar; it never reaches the caller.
  // The load runs to its end also when the controller goes first (its screen left).
  QCoro::Task<> loadStudentData();

  [[nodiscard]] bool isLoading() const { return m_isLoading; }
  [[nodiscard]] const Student& student() const { return m_student; }
  [[nodiscard]] const ClassModel& classInfo() const { return m_classInfo; }
  [[nodiscard]] const QList<Subject>& subjects() const { return m_subjects; }

  [[nodiscard]] QString studentName() const { return m_student.name; }
  [[nodiscard]] QString studentEmail() const { return m_student.email; }
  [[nodiscard]] QString studentPersonalId() const { return m_student.personalId; }
  [[nodiscard]] QString className() const { return m_classInfo.className; }
  [[nodiscard]] QStringList subjectNames() const;

Q_SIGNALS:
  void isLoadingChanged();
  void studentChanged();
  void classInfoChanged();
  void subjectsChanged();

private:
  void setLoading(bool loading);
  void setStudent(Student student);
  void setClassInfo(ClassModel classInfo);
  void setSubjects(QList<Subject> subjects);

  bool m_isLoading = true;
  Student m_student;
  ClassModel m_classInfo;
  QList<Subject> m_subjects;
  // Shared with a load under way, which may outlive this controller.
  std::shared_ptr<StudentService> studentService;
};
