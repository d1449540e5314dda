#include "subject_content_page.h"

#include <QJSEngine>

#include "core/Routes/app_routes.h"
#include "core/utils/theme_service.h"
#include "kit/assets.h"
#include "kit/log.h"
#include "kit/navigator.h"
#include "kit/registry.h"
#include "kit/translations.h"

StudentServiceHandle::StudentServiceHandle(std::unique_ptr<StudentService> service)
    : m_service(std::move(service)) {
  // Passed to QML as a page property: the engine must never collect it.
  QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

StudentServiceHandle::~StudentServiceHandle() = default;

QString printedLessons(const QList<Lesson>& lessons) {
  QStringList items;
  for (qsizetype i = 0; i < lessons.size(); ++i) items << QStringLiteral("Instance of 'Lesson'");
  return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString lessonSubtitle(const QString& teacherLabel, const QString& teacher,
                       const std::optional<QString>& videoDuration) {
  QString text = teacherLabel + QLatin1Char(' ') + teacher;
  // No "null" and no empty second line for a lesson whose length is not known.
  if (videoDuration && !videoDuration->isEmpty()) text += QLatin1Char('\n') + *videoDuration;
  return text;
}

namespace {

const QString kVideoDetailPage = QStringLiteral("features/videos/view/VideoDetailPage.qml");
const QString kSubjectContentPage = QStringLiteral("features/home/view/SubjectContentPage.qml");

// What a card binds to.
QVariant presentLessons(const QList<Lesson>& lessons) {
  const QUrl logo = kit::assets::url(QStringLiteral("assets/images/logo.png"));
  QVariantList items;
  for (const Lesson& l : lessons)
    items << QVariantMap{{QStringLiteral("lessonId"), l.lessonId},
                         {QStringLiteral("title"), l.title},
                         {QStringLiteral("teacher"), l.teacher},
                         {QStringLiteral("description"), l.description},
                         {QStringLiteral("videoDuration"), l.videoDuration ? QVariant(*l.videoDuration) : QVariant()},
                         {QStringLiteral("hasThumbnail"), l.thumbnail.has_value()},
                         // The logo stands in for a lesson that has no picture of its own.
                         {QStringLiteral("picture"), l.thumbnail ? QUrl(*l.thumbnail) : logo}};
  return items;
}

}  // namespace

SubjectContentPageState::SubjectContentPageState(QObject* parent)
    : QObject(parent), m_body(new kit::RequestArea(this)) {}

SubjectContentPageState::~SubjectContentPageState() = default;

void SubjectContentPageState::open(const QString& subjectName, qint64 classId,
                                   std::unique_ptr<StudentService> service) {
  auto* handle = new StudentServiceHandle(std::move(service));
  kit::Navigator::instance().to(QUrl(AppRoutes::kModuleRoot + kSubjectContentPage),
                                {{QStringLiteral("subjectName"), subjectName},
                                 {QStringLiteral("classId"), classId},
                                 {QStringLiteral("studentService"), QVariant::fromValue(handle)}});
  // The page adopts the client while it is made; a page that was not made leaves it here.
  if (!handle->parent()) delete handle;
}

void SubjectContentPageState::setSubjectName(const QString& name) {
  if (m_subjectName == name) return;
  m_subjectName = name;
  Q_EMIT argumentsChanged();
}

void SubjectContentPageState::setClassId(qint64 classId) {
  if (m_classId == classId) return;
  m_classId = classId;
  Q_EMIT argumentsChanged();
}

void SubjectContentPageState::setStudentService(StudentServiceHandle* service) {
  if (m_service == service) return;
  if (m_service && m_service->parent() == this) delete m_service;
  m_service = service;
  // The screen is the client's only user and releases it with itself.
  if (m_service) m_service->setParent(this);
  Q_EMIT argumentsChanged();
}

void SubjectContentPageState::componentComplete() {
  if (m_shown) return;
  m_shown = true;
  // A change of language or theme builds the screen again.
  connect(&kit::Translations::instance(), &kit::Translations::languageChanged, this,
          &SubjectContentPageState::build);
  if (auto* theme = kit::Registry::instance().find<ThemeController>())
    connect(theme, &ThemeController::isDarkModeChanged, this, &SubjectContentPageState::build);
  build();
}

void SubjectContentPageState::build() {
  ++m_buildCount;
  Q_EMIT built();
  // No cards while the new request runs, so no watch button can reach an older list.
  m_shownLessons.clear();
  if (!m_service) {
    // The page requires one; a state made without it has nobody to ask.
    qWarning("SubjectContentPageState: built without a back-end client");
    return;
  }
  m_body->follow<QList<Lesson>>(
      m_service->service().getLessonsForSubjectAndClass(m_subjectName, m_classId), presentLessons,
      [this](const QList<Lesson>& lessons) {
        m_shownLessons = lessons;
        if (!lessons.isEmpty()) kit::console() << QStringLiteral("Lessons: ") + printedLessons(lessons);
      });
}

void SubjectContentPageState::watch(int index) const {
  if (index < 0 || index >= m_shownLessons.size()) return;
  kit::Navigator::instance().to(QUrl(AppRoutes::kModuleRoot + kVideoDetailPage),
                                {{QStringLiteral("lesson"), QVariant::fromValue(m_shownLessons.at(index))}});
}

QString SubjectContentPageState::subtitle(const QString& teacherLabel, const QString& teacher,
                                          const QVariant& videoDuration) {
  const bool known = videoDuration.isValid() && !videoDuration.isNull();
  return lessonSubtitle(teacherLabel, teacher, known ? std::optional(videoDuration.toString()) : std::nullopt);
}
