/*
 * HomePageState runs the home screen. When the QML component completes, it takes the student from
 * the navigator's route argument, or a placeholder if there is none. It then starts one shared
 * load of that student's record and the class list, starts a separate load of the notification
 * count, and builds. Each build raises buildCount, emits built and makes the body area follow the
 * current data load. When that load's content is built, the subjects area follows a new subjects
 * request for the loaded class, and the list it receives is what openSubject indexes. A pull-down
 * refresh replaces the shared load, builds again and ends the refresh one second later; a change
 * of language or theme also builds again.
 */
#include "home_page.h"

#include "kit/assets.h"

#include <QDir>
#include <QQmlEngine>
#include <QTimer>

#include <QCoroTimer>

#include "core/Routes/app_routes.h"
#include "core/local/local_controller.h"
#include "core/utils/theme_service.h"
#include "features/home/view/school_drawer.h"
#include "features/home/view/subject_content_page.h"
#include "kit/async.h"
#include "kit/binding.h"
#include "kit/log.h"
#include "kit/navigator.h"
#include "kit/registry.h"
#include "kit/sizing.h"
#include "kit/translations.h"

Student placeholderStudent() {
  return Student(0, QStringLiteral("Unknown"), QStringLiteral("Unknown"), QString(), QStringLiteral("Unknown"), 0,
                 QString());
}

QString printedSubjects(const QList<Subject>& subjects) {
  QStringList items;
  // Every subject prints the same fixed text, so only the count shows: two subjects give
  // "[Instance of 'Subject', Instance of 'Subject']" and an empty list gives "[]".
  for (qsizetype i = 0; i < subjects.size(); ++i) items << QStringLiteral("Instance of 'Subject'");
  return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

namespace {

// Waits for a request and keeps its failure; failures lands in the order they happen.
template <class T>
QCoro::Task<std::optional<T>> settle(QCoro::Task<T> task, std::shared_ptr<std::vector<std::exception_ptr>> failures) {
  try {
    co_return co_await std::move(task);
  } catch (...) {
    // The error is kept rather than rethrown, so the other request running alongside is still
    // awaited; the caller must check failures before it uses the empty result.
    failures->push_back(std::current_exception());
  }
  co_return std::nullopt;
}

}  // namespace

HomePageState::HomePageState(QObject* parent)
    : QObject(parent),
      m_listRefreshControl(new kit::RefreshControl(this)),
      m_student(placeholderStudent()),
      m_body(new kit::RequestArea(this)),
      m_subjects(new kit::RequestArea(this)) {
  // Registered at start-up.
  localeController = kit::Registry::instance().find<MyLocalController>();
  connect(m_listRefreshControl, &kit::RefreshControl::refreshRequested, this,
          [this] { kit::startDetached(_onRefresh()); });
}

HomePageState::~HomePageState() = default;

void HomePageState::componentComplete() {
  const QVariant argument = kit::Navigator::instance().arguments();
  // An argument that does not convert to Student passes nullopt, so the placeholder is used.
  firstShow(argument.canConvert<Student>() ? std::optional<Student>(argument.value<Student>()) : std::nullopt);
}

void HomePageState::firstShow(std::optional<Student> argument) {
  // Without this guard a second call would connect the language and theme signals again, and every
  // change would then build twice.
  if (m_shown) return;
  m_shown = true;
  m_student = argument ? std::move(*argument) : placeholderStudent();
  Q_EMIT studentChanged();
  // The load is stored before build runs, because build makes the body follow whatever _dataFuture
  // holds.
  _dataFuture = kit::SharedResult<HomeData>::start(_fetchData());
  kit::startDetached(_fetchNotificationCount());
  // A change of language or theme builds the screen again.
  connect(&kit::Translations::instance(), &kit::Translations::languageChanged, this, &HomePageState::build);
  if (auto* theme = kit::Registry::instance().find<ThemeController>())
    connect(theme, &ThemeController::isDarkModeChanged, this, &HomePageState::build);
  build();
}

QCoro::Task<HomeData> HomePageState::_fetchData() {
  auto failures = std::make_shared<std::vector<std::exception_ptr>>();
  // Both requests are under way before either is awaited.
  auto student = settle(studentService.getStudentInfo(m_student.studentId), failures);
  auto classes = settle(studentService.getClasses(), failures);
  std::optional<Student> record = co_await std::move(student);
  std::optional<QList<ClassModel>> list = co_await std::move(classes);
  // Only the first recorded failure is rethrown. The check must come before the dereferences
  // below: if the student request fails while the classes request succeeds, record is empty and
  // one failure is stored.
  if (!failures->empty()) std::rethrow_exception(failures->front());
  co_return HomeData{std::move(*record), std::move(*list)};
}

QCoro::Task<> HomePageState::_fetchNotificationCount() {
  // The count can arrive after the page is destroyed, so every later access goes through this
  // pointer. The student id is read before the first suspension.
  QPointer<HomePageState> self(this);
  try {
    const qint64 count = co_await studentService.fetchNewNotificationCount(m_student.studentId);
    // A screen that is gone has no count left to store.
    if (self && self->m_notificationCount != count) {
      self->m_notificationCount = int(count);
      Q_EMIT self->notificationCountChanged();
    }
    // The count is printed even when the screen is gone.
    kit::console() << QStringLiteral("Notification count: ") + QString::number(count);
  } catch (...) {
    kit::console() << QStringLiteral("Failed to fetch notification count: ") +
                          kit::printedForm(std::current_exception());
  }
}

void HomePageState::build() {
  ++m_buildCount;
  Q_EMIT built();
  // The body passes through its loading look and then shows what the newest load gave.
  m_body->follow<HomeData>(
      _dataFuture,
      [](const HomeData& data) {
        // The body's value exposes only the student's name and class id to QML.
        return QVariant(QVariantMap{{QStringLiteral("name"), data.student.name},
                                    {QStringLiteral("classId"), data.student.classId}});
      },
      [this](const HomeData& data) { buildContent(data); },
      [](std::exception_ptr error) { kit::console() << QStringLiteral("Error: ") + kit::printedForm(error); });
}

void HomePageState::buildContent(const HomeData& data) {
  // Each build of the content asks for the subjects anew.
  m_loadedClassId = data.student.classId;
  // The class id is stored at content build time, while m_shownSubjects changes only when this
  // request delivers. For a moment a tile index can therefore pair the old list with the new
  // class.
  m_subjects->follow<QList<Subject>>(
      studentService.getSubjectsForClass(data.student.classId),
      [](const QList<Subject>& list) {
        QVariantList items;
        for (const Subject& s : list)
          items << QVariantMap{{QStringLiteral("subjectId"), s.subjectId},
                               {QStringLiteral("subjectName"), s.subjectName},
                               {QStringLiteral("icon"), s.icon}};
        return QVariant(items);
      },
      [this](const QList<Subject>& list) {
        // This list keeps the order of the items given to QML, so a tile's index in the view
        // selects the same subject in openSubject.
        m_shownSubjects = list;
        kit::console() << QStringLiteral("Subjects loaded: ") + printedSubjects(list);
      });
}

QCoro::Task<> HomePageState::_onRefresh() {
  QPointer<HomePageState> self(this);
  // The new load replaces the one that dataFuture reports and that the following build tracks.
  _dataFuture = kit::SharedResult<HomeData>::start(_fetchData());
  build();
  {
    // Precise: a coarse timer may end up to 5 % early.
    QTimer wait;
    wait.setTimerType(Qt::PreciseTimer);
    wait.setSingleShot(true);
    // The wait is fixed and does not depend on the load, so the refresh ends after one second
    // whether the load has finished, failed or is still running.
    wait.start(std::chrono::seconds(1));
    co_await wait;
  }
  // The timer can outlast the page, hence the check.
  if (self) self->m_listRefreshControl->refreshCompleted();
}

bool HomePageState::isDesktop() const { return kit::Sizing::instance().isDesktop(); }

void HomePageState::_changeLanguage(const QString& languageCode) { localeController->changeLocale(languageCode); }

// The messages use the route's student id, which is 0 for the placeholder.
void HomePageState::openMessages() const { SchoolDrawerActions::openMessages(m_student.studentId); }

void HomePageState::openSubject(int index) const {
  // An index outside the list is ignored, including every index while the subjects have not
  // arrived.
  if (index < 0 || index >= m_shownSubjects.size()) return;
  // Each lessons screen gets a back-end client of its own, released with that screen.
  SubjectContentPageState::open(m_shownSubjects.at(index).subjectName, m_loadedClassId,
                                std::make_unique<StudentService>());
}

QUrl HomePageState::asset(const QString& path) { return kit::assets::url(path); }
