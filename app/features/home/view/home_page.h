// `HomePage`'s state: the student (route argument or placeholder), the data load, the count
// load, the pull-down refresh, the subjects area and the language menu. HomePage.qml lays it out;
// everything it decides or requests is here.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/services/student_service.h"
#include "kit/request_area.h"
#include "ui/refresh/refresh_control.h"

class MyLocalController;

// What the data load gives: the student's record and the school's classes.
struct HomeData {
  Student student;
  QList<ClassModel> classes;
};

// The student every field of which says "Unknown" (id and class 0), for a home screen opened
// without a route argument.
[[nodiscard]] Student placeholderStudent();

// The printed form of a subject list on the console: the records print no members of their own.
[[nodiscard]] QString printedSubjects(const QList<Subject>& subjects);

class HomePageState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(int notificationCount READ notificationCount NOTIFY notificationCountChanged)
  Q_PROPERTY(kit::RefreshControl* listRefreshControl READ listRefreshControl CONSTANT)
  Q_PROPERTY(kit::RequestArea* body READ body CONSTANT)
  Q_PROPERTY(kit::RequestArea* subjects READ subjects CONSTANT)
  Q_PROPERTY(int buildCount READ buildCount NOTIFY built)
  Q_PROPERTY(qint64 studentId READ studentId NOTIFY studentChanged)
  Q_PROPERTY(QString studentName READ studentName NOTIFY studentChanged)
  Q_PROPERTY(QString personalId READ personalId NOTIFY studentChanged)
public:
  explicit HomePageState(QObject* parent = nullptr);
  ~HomePageState() override;

  // First show: fixes the student (argument or placeholder), starts the data load and the count
  // load (in that order: student, classes, count) and builds. Runs once; later calls do nothing.
  void firstShow(std::optional<Student> argument);

  [[nodiscard]] int notificationCount() const { return m_notificationCount; }
  [[nodiscard]] kit::RefreshControl* listRefreshControl() const { return m_listRefreshControl; }
  [[nodiscard]] kit::RequestArea* body() const { return m_body; }
  [[nodiscard]] kit::RequestArea* subjects() const { return m_subjects; }
  [[nodiscard]] int buildCount() const { return m_buildCount; }
  [[nodiscard]] const Student& student() const { return m_student; }
  [[nodiscard]] qint64 studentId() const { return m_student.studentId; }
  [[nodiscard]] QString studentName() const { return m_student.name; }
  [[nodiscard]] QString personalId() const { return m_student.personalId; }
  // The data load the body follows now.
  [[nodiscard]] std::shared_ptr<kit::SharedResult<HomeData>> dataFuture() const { return _dataFuture; }

  // The desktop-window rule for the window the screen is shown in.
  [[nodiscard]] Q_INVOKABLE bool isDesktop() const;

  // The language menu's selection.
  Q_INVOKABLE void _changeLanguage(const QString& languageCode);
  // The bell: the messages of the screen's student (never of the loaded record).
  Q_INVOKABLE void openMessages() const;
  // A tile: the lessons of the subject at index of the shown list.
  Q_INVOKABLE void openSubject(int index) const;
  // An asset of the application as a URL for QML sources ("assets/icons/empty.json").
  [[nodiscard]] Q_INVOKABLE static QUrl asset(const QString& path);

  // The refresh handler of the list: a new data load and a build at once, the end of the
  // refresh one second later.
  QCoro::Task<> _onRefresh();

  // QQmlParserStatus: the page is complete, so the route argument is read and the screen shown.
  void classBegin() override {}
  void componentComplete() override;

Q_SIGNALS:
  void notificationCountChanged();
  void studentChanged();
  // A build of the screen: the view makes a new frame (which closes an open drawer).
  void built();

private:
  QCoro::Task<HomeData> _fetchData();
  QCoro::Task<> _fetchNotificationCount();
  void build();
  void buildContent(const HomeData& data);

  StudentService studentService;
  int m_notificationCount = 0;
  kit::RefreshControl* m_listRefreshControl;
  std::shared_ptr<kit::SharedResult<HomeData>> _dataFuture;
  MyLocalController* localeController = nullptr;
  Student m_student;

  kit::RequestArea* m_body;
  kit::RequestArea* m_subjects;
  QList<Subject> m_shownSubjects;
  qint64 m_loadedClassId = 0;
  int m_buildCount = 0;
  bool m_shown = false;
};
