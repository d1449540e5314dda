// What the back-end client tests share: a fake server the client talks to, a preferences store
// in a temporary folder and short ways to run an operation.
#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include "core/prefs.h"
#include "core/services/student_service.h"
#include "fake_server.h"
#include "kit/failure.h"
#include "stores/preferences_store.h"
#include "test_util.h"

namespace services_test {

using test_support::FakeServer;
using test_support::ScriptedAnswer;

inline const QByteArray kStudentJson =
    R"({"student_id":7,"name":"Lina","email":"l@x.org","password":"pw","personal_id":"P1","class_id":3,"device_id":"d"})";

// Preferences in a fresh temporary folder, published through prefs().
class PrefsInTempDir {
public:
  PrefsInTempDir() { reset(); }
  ~PrefsInTempDir() { platform::PreferencesStore::reset(); }
  void reset() {
    platform::PreferencesStore::reset();
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("BRENVALE_DATA_DIR", m_dir->path().toUtf8());
    reload();
  }
  // Forgets the instance and loads the same folder again (what a restart would see).
  void reload() {
    platform::PreferencesStore::reset();
    setPrefs(test_support::runTask(platform::PreferencesStore::getInstance()));
  }

private:
  std::unique_ptr<QTemporaryDir> m_dir;
};

// A device id that needs no machine: "dev-1", counting how often it is asked.
struct CountingDeviceId {
  std::shared_ptr<int> calls = std::make_shared<int>(0);
  StudentService::DeviceIdSource source() const {
    return [calls = calls]() -> QCoro::Task<QString> {
      ++*calls;
      co_return QStringLiteral("dev-1");
    };
  }
};

// A service whose base URL is the server's.
inline StudentService serviceFor(const FakeServer& server, StudentService::DeviceIdSource source = {}) {
  qputenv("BRENVALE_BASE_URL", server.baseUrl().toUtf8());
  return source ? StudentService(std::move(source)) : StudentService();
}

// Runs one operation by name with fixed arguments; its result in short, or the printed form of
// its failure.
inline QString outcome(StudentService& service, const QString& op) {
  using test_support::runTask;
  auto names = [](const auto& list, auto describe) {
    QStringList parts;
    for (const auto& item : list) parts << describe(item);
    return parts.isEmpty() ? QStringLiteral("empty") : parts.join(QLatin1Char(','));
  };
  try {
    if (op == "login") return QString::number(runTask(service.login("P1", "pw")));
    if (op == "getStudentInfo") {
      const Student s = runTask(service.getStudentInfo(7));
      return QStringLiteral("Student %1 %2").arg(s.studentId).arg(s.name);
    }
    if (op == "saveToken") return runTask(service.saveToken(7)), QStringLiteral("done");
    if (op == "getLessonsForSubjectAndClass")
      return names(runTask(service.getLessonsForSubjectAndClass("Maths", 3)),
                   [](const Lesson& l) { return QStringLiteral("Lesson %1").arg(l.lessonId); });
    if (op == "logout") return runTask(service.logout("P1")), QStringLiteral("done");
    if (op == "markMessageAsRead") return runTask(service.markMessageAsRead(12)), QStringLiteral("done");
    auto subject = [](const Subject& s) { return QStringLiteral("Subject %1 %2").arg(s.subjectId).arg(s.subjectName); };
    if (op == "getSubjectsForClass") return names(runTask(service.getSubjectsForClass(3)), subject);
    if (op == "getSubjects") return names(runTask(service.getSubjects(3)), subject);
    if (op == "getClasses")
      return names(runTask(service.getClasses()), [](const ClassModel& c) {
        return QStringLiteral("ClassModel %1 %2").arg(c.classId).arg(c.className);
      });
    if (op == "fetchMessages")
      return names(runTask(service.fetchMessages(7)), [](const MessagePtr& m) {
        return QStringLiteral("Message %1 %2").arg(m->id).arg(m->isRead() ? "read" : "unread");
      });
    if (op == "fetchNewNotificationCount") return QString::number(runTask(service.fetchNewNotificationCount(7)));
    if (op == "getClassInfo") {
      const ClassModel c = runTask(service.getClassInfo(3));
      return QStringLiteral("ClassModel %1 %2").arg(c.classId).arg(c.className);
    }
    qFatal("unknown operation %s", qPrintable(op));
  } catch (...) {
    return kit::printedForm(std::current_exception());
  }
}

// The endpoint path of each operation.
inline QString pathOf(const QString& op) {
  static const QHash<QString, QString> paths{
      {"login", "/login.php"},
      {"getStudentInfo", "/get_student_info.php"},
      {"saveToken", "/save_token.php"},
      {"getLessonsForSubjectAndClass", "/get_lessons_for_subject_and_class.php"},
      {"logout", "/logout.php"},
      {"markMessageAsRead", "/mark_message_as_read.php"},
      {"getSubjectsForClass", "/get_class_subjects.php"},
      {"getClasses", "/get_classes.php"},
      {"fetchMessages", "/fetch_messages.php"},
      {"fetchNewNotificationCount", "/new_notifications_count.php"},
      {"getSubjects", "/get_subjects.php"},
      {"getClassInfo", "/get_class_info.php"},
  };
  return paths.value(op);
}

}  // namespace services_test
