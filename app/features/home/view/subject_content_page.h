// `SubjectContentPage`'s state: the lessons of one subject for one class. Every build (first
// show, a change of language or theme) asks the back-end anew and the body follows the newest
// request; a card's watch button opens the lesson video screen for that card's lesson.
// SubjectContentPage.qml lays it out.
#pragma once

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/services/student_service.h"
#include "kit/request_area.h"

// A back-end client handed from the screen that opens the lessons to the lessons screen, which
// adopts it and releases it with the page.
class StudentServiceHandle : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the screen that opens the lessons")
public:
  explicit StudentServiceHandle(std::unique_ptr<StudentService> service);
  ~StudentServiceHandle() override;
  [[nodiscard]] StudentService& service() const { return *m_service; }

private:
  std::unique_ptr<StudentService> m_service;
};

// The printed form of a lesson list on the console: the records print no members of their own.
[[nodiscard]] QString printedLessons(const QList<Lesson>& lessons);

// A card's subtitle: the label, a space and the teacher, then the duration on a second line.
// A lesson without a duration (or with an empty one) has the first line alone.
[[nodiscard]] QString lessonSubtitle(const QString& teacherLabel, const QString& teacher,
                                     const std::optional<QString>& videoDuration);

class SubjectContentPageState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QString subjectName READ subjectName WRITE setSubjectName NOTIFY argumentsChanged)
  Q_PROPERTY(qint64 classId READ classId WRITE setClassId NOTIFY argumentsChanged)
  Q_PROPERTY(StudentServiceHandle* studentService READ studentService WRITE setStudentService NOTIFY
                 argumentsChanged)
  Q_PROPERTY(kit::RequestArea* body READ body CONSTANT)
  Q_PROPERTY(int buildCount READ buildCount NOTIFY built)
public:
  explicit SubjectContentPageState(QObject* parent = nullptr);
  ~SubjectContentPageState() override;

  // Pushes a lessons screen for the subject and class, handing it service as its own client.
  static void open(const QString& subjectName, qint64 classId, std::unique_ptr<StudentService> service);

  [[nodiscard]] QString subjectName() const { return m_subjectName; }
  [[nodiscard]] qint64 classId() const { return m_classId; }
  [[nodiscard]] StudentServiceHandle* studentService() const { return m_service; }
  // Set once, by the page, before it is complete; the state owns the client from then on.
  void setSubjectName(const QString& name);
  void setClassId(qint64 classId);
  void setStudentService(StudentServiceHandle* service);

  [[nodiscard]] kit::RequestArea* body() const { return m_body; }
  [[nodiscard]] int buildCount() const { return m_buildCount; }

  // One build of the screen: a new lesson request that the body follows from now on.
  void build();
  // The watch button of the card at index of the shown list.
  Q_INVOKABLE void watch(int index) const;
  [[nodiscard]] Q_INVOKABLE static QString subtitle(const QString& teacherLabel, const QString& teacher,
                                                    const QVariant& videoDuration);

  // QQmlParserStatus: the page is complete, so the screen is shown and built.
  void classBegin() override {}
  void componentComplete() override;

Q_SIGNALS:
  void argumentsChanged();
  void built();

private:
  QString m_subjectName;
  qint64 m_classId = 0;
  StudentServiceHandle* m_service = nullptr;
  kit::RequestArea* m_body;
  QList<Lesson> m_shownLessons;
  int m_buildCount = 0;
  bool m_shown = false;
};
