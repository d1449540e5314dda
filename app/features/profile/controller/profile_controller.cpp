#include "profile_controller.h"

#include <QPointer>

#include "features/home/view/home_page.h"
#include "kit/async.h"
#include "kit/failure.h"
#include "kit/log.h"
#include "kit/snack_bars.h"
#include "stores/preferences_store.h"

QString printedClassInfo(const ClassModel& classInfo) {
  // JSON escapes line breaks, so a class name cannot start a console line of its own.
  return QString::fromStdString(classInfo.toJson().dump());
}

ProfileController::ProfileController() : studentService(std::make_shared<StudentService>()) {}

void ProfileController::onInit() {
  kit::Controller::onInit();
  kit::startDetached(loadStudentData());
}

QCoro::Task<> ProfileController::loadStudentData() {
  // The registry deletes this controller once its route is gone; the load goes on without it,
  // with its own reference to the client, and stores nothing any more.
  const QPointer<ProfileController> self(this);
  const std::shared_ptr<StudentService> service = studentService;
  std::optional<qint64> studentId;
  try {
    platform::PreferencesStore* store = co_await platform::PreferencesStore::getInstance();
    studentId = store->getInt(QStringLiteral("student_id"));
  } catch (...) {
    // A store that cannot be read is no back-end failure: it goes on as unhandled.
    if (self) self->setLoading(false);
    throw;
  }
  kit::console() << QStringLiteral("Loaded student ID: ") +
                        (studentId ? QString::number(*studentId) : QStringLiteral("null"));
  if (!studentId) {
    if (self) self->setLoading(false);
    co_return;
  }
  try {
    const Student student = co_await service->getStudentInfo(*studentId);
    if (self) self->setStudent(student);
    const ClassModel classInfo = co_await service->getClassInfo(student.classId);
    kit::console() << QStringLiteral("Fetched class info: ") + printedClassInfo(classInfo);
    if (self) self->setClassInfo(classInfo);
    QList<Subject> subjects = co_await service->getSubjects(student.classId);
    kit::console() << QStringLiteral("Fetched subjects: ") + printedSubjects(subjects);
    if (self) self->setSubjects(std::move(subjects));
  } catch (...) {
    kit::console() << QStringLiteral("Error fetching data: ") + kit::printedForm(std::current_exception());
    // Over whatever screen is shown by now.
    kit::SnackBars::instance().show(QStringLiteral("Error"), QStringLiteral("Failed to load data"));
  }
  if (self) self->setLoading(false);
}

QStringList ProfileController::subjectNames() const {
  QStringList names;
  names.reserve(m_subjects.size());
  for (const Subject& s : m_subjects) names << s.subjectName;
  return names;
}

void ProfileController::setLoading(bool loading) {
  if (loading == m_isLoading) return;
  m_isLoading = loading;
  Q_EMIT isLoadingChanged();
}

void ProfileController::setStudent(Student student) {
  m_student = std::move(student);
  Q_EMIT studentChanged();
}

void ProfileController::setClassInfo(ClassModel classInfo) {
  m_classInfo = std::move(classInfo);
  Q_EMIT classInfoChanged();
}

void ProfileController::setSubjects(QList<Subject> subjects) {
  // Replaced as a whole.
  m_subjects = std::move(subjects);
  Q_EMIT subjectsChanged();
}
