// The set-up the lessons screen tests and the lesson video screen tests share: a scripted
// back-end over HTTPS (the home screen's school with three subjects and their pictures, three
// lessons with their pictures), the real application on the home screen, and a subject's lessons
// opened on top of it as the home screen's tile opens them.
#pragma once

#include <QtTest>

#include "features/home/view/subject_content_page.h"
#include "lessons_fixture.h"
#include "screen_fixture.h"

namespace lessons_test {

using namespace home_test;

class LessonsScreens {
public:
  // Once per test program: the server and the certificate the client trusts.
  void startServer() {
    m_server = std::make_unique<FakeServer>(test_support::TestCertificate::first());
    QVERIFY(m_server->start());
    qputenv("BRENVALE_CA_FILE", test_support::TestCertificate::first().certFile.toUtf8());
  }
  // Before each test: the school's answers, with these lessons for every subject.
  void scriptAnswers(const QList<LessonSpec>& lessons) {
    qputenv("BRENVALE_BASE_URL", m_server->baseUrl().toUtf8());
    m_server->clear();
    home_test::scriptSchool(*m_server);
    // The home screen's pictures from the same server, so nothing warns of a refused connection.
    m_server->script(kSubjectsPath, ScriptedAnswer::json(subjectsJson(3, m_server->baseUrl() + "/icons/")));
    for (int i = 1; i <= 3; ++i)
      m_server->script(QStringLiteral("/icons/s%1.png").arg(i), ScriptedAnswer::with(200, "image/png", pngBytes()));
    m_server->script(kLessonsPath, ScriptedAnswer::json(lessonsJson(lessons)));
    for (const char* path : {"/thumbs/1.png", "/thumbs/3.png"})
      m_server->script(path, ScriptedAnswer::with(200, "image/png", pngBytes()));
    m_home = std::make_unique<QTemporaryDir>();
  }
  // After each test.
  void closeScreen() {
    m_screen.reset();
    m_home.reset();
  }

  FakeServer& server() const { return *m_server; }
  Screen& screen() const { return *m_screen; }
  QString pictureBase() const { return m_server->baseUrl(); }
  static Student routeStudent() { return Student(7, "Lina Haddad", "lina@example.org", "", "20240001", 3, ""); }

  // Until the navigator's page transition has ended.
  void settle() { QTRY_VERIFY(!screen().find("navigatorView")->property("busy").toBool()); }
  // The application at size on the home screen with its subjects, in language.
  void showHome(QSize size, const QString& language = "en") {
    m_screen = std::make_unique<Screen>(m_home->path());
    QVERIFY(m_screen->start(size));
    m_screen->openHome(routeStudent());
    QTRY_VERIFY(screen().findVisible("homeFrame"));
    if (language != "en") kit::Registry::instance().find<MyLocalController>()->changeLocale(language);
    settle();
    QTRY_VERIFY(screen().findVisible("subjectGrid"));
  }
  // The lessons of subject for class 3, once the page has settled on its list, error or empty look.
  void openLessons(const QString& subject = "Physics") {
    SubjectContentPageState::open(subject, 3, std::make_unique<StudentService>());
    QTRY_VERIFY(screen().findVisible("SubjectContentPage"));
    settle();
    QTRY_VERIFY(screen().findVisible("lessonList") || screen().findVisible("lessonsError") ||
                screen().findVisible("lessonsEmpty"));
  }
  // The window as a PNG under LESSONS_SHOTS, when that names a folder.
  void shot(const QString& name) const {
    const QString dir = qEnvironmentVariable("LESSONS_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    screen().window()->grabWindow().save(dir + "/" + name + ".png");
  }

private:
  std::unique_ptr<FakeServer> m_server;
  std::unique_ptr<QTemporaryDir> m_home;
  std::unique_ptr<Screen> m_screen;
};

}  // namespace lessons_test

// Runs a helper that checks as it goes and ends the test when one of its checks failed.
#define STEP(call)                              \
  do {                                          \
    call;                                       \
    if (QTest::currentTestFailed()) return;     \
  } while (false)
