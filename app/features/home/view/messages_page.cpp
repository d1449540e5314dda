#include "messages_page.h"

#include <QJSEngine>
#include <QPointer>
#include <QUrl>

#include <coroutine>

#include "core/Routes/app_routes.h"
#include "kit/async.h"
#include "kit/failure.h"
#include "kit/log.h"
#include "kit/navigator.h"

namespace {

// Waits until a started load has ended, whatever its outcome. It holds no reference of its own
// (g++ 12 may destroy an awaited temporary twice): the waiting coroutine keeps the load.
template <class T>
struct Ended {
  kit::SharedResult<T>* result;
  [[nodiscard]] bool await_ready() const noexcept { return result->done(); }
  void await_suspend(std::coroutine_handle<> waiting) const {
    result->whenDone([waiting] { waiting.resume(); });
  }
  void await_resume() const noexcept {}
};

const QString kDetailsPage = QStringLiteral("features/home/view/NotificationDetailsPage.qml");

}  // namespace

MessagesPageState::MessagesPageState(QObject* parent)
    : QObject(parent), m_listRefreshControl(new kit::RefreshControl(this)), m_body(new kit::RequestArea(this)) {
  connect(m_listRefreshControl, &kit::RefreshControl::refreshRequested, this,
          [this] { kit::startDetached(_onRefresh()); });
  connect(m_body, &kit::RequestArea::changed, this, &MessagesPageState::lookChanged);
}

MessagesPageState::~MessagesPageState() = default;

void MessagesPageState::setStudentId(qint64 id) {
  if (id == m_studentId) return;
  m_studentId = id;
  Q_EMIT studentIdChanged();
}

void MessagesPageState::componentComplete() { firstShow(); }

void MessagesPageState::firstShow() {
  if (m_started) return;
  m_started = true;
  // The screen is the navigator's top route while it is being made.
  m_ownDepth = kit::Navigator::instance().depth();
  futureMessages = kit::SharedResult<MessageList>::start(fetch());
  follow();
}

QCoro::Task<MessagesPageState::MessageList> MessagesPageState::fetch() {
  MessageList list = co_await studentService.fetchMessages(m_studentId);
  // QML reads these records but must never collect them.
  for (const MessagePtr& message : list) QJSEngine::setObjectOwnership(message.get(), QJSEngine::CppOwnership);
  co_return list;
}

void MessagesPageState::follow() {
  // The records shown so far stay alive for a screen on top that may still show one.
  if (!m_shown.isEmpty()) m_replaced.append(std::exchange(m_shown, {}));
  // The records are in place before the area announces its new look.
  m_body->follow<MessageList>(futureMessages, [this](const MessageList& list) {
    m_shown = list;
    QVariantList items;
    for (const MessagePtr& message : list) items << QVariant::fromValue(static_cast<QObject*>(message.get()));
    return QVariant(items);
  });
}

MessagesPageState::Look MessagesPageState::look() const {
  if (m_body->failed()) return Error;
  if (!m_body->finished()) return Loading;
  return m_body->empty() ? NoMessages : List;
}

QString MessagesPageState::errorText() const {
  return m_body->failed() ? QStringLiteral("Error: ") + m_body->errorText() : QString();
}

QList<QObject*> MessagesPageState::messages() const {
  QList<QObject*> out;
  if (look() != List) return out;
  for (const MessagePtr& message : m_shown) out << message.get();
  return out;
}

QQmlListProperty<Message> MessagesPageState::messageList() {
  const auto count = [](QQmlListProperty<Message>* list) -> qsizetype {
    const auto* state = static_cast<const MessagesPageState*>(list->object);
    return state->look() == List ? state->m_shown.size() : 0;
  };
  const auto at = [](QQmlListProperty<Message>* list, qsizetype index) -> Message* {
    return static_cast<const MessagesPageState*>(list->object)->m_shown.at(index).get();
  };
  return {this, nullptr, count, at};
}

void MessagesPageState::openMessage(Message* message) {
  MessagePtr tapped;
  for (const MessagePtr& shown : m_shown)
    if (shown.get() == message) tapped = shown;
  if (!tapped) return;
  kit::startDetached(_markMessageAsRead(tapped));
  kit::Navigator::instance().to(QUrl(AppRoutes::kModuleRoot + kDetailsPage),
                                {{QStringLiteral("message"), QVariant::fromValue(static_cast<QObject*>(message))}});
}

QCoro::Task<> MessagesPageState::_markMessageAsRead(MessagePtr message) {
  // The task holds its record: the flag may land after a refresh or after the screen is gone.
  try {
    co_await studentService.markMessageAsRead(message->id);
    message->setIsRead(true);
  } catch (...) {
    kit::console() << QStringLiteral("Failed to mark message as read: ") + kit::printedForm(std::current_exception());
  }
}

QCoro::Task<> MessagesPageState::_onRefresh() {
  QPointer<MessagesPageState> self(this);
  // Loads replaced before the present one are shown by nothing when no screen is on top.
  if (kit::Navigator::instance().depth() <= m_ownDepth) m_replaced.clear();
  auto load = kit::SharedResult<MessageList>::start(fetch());
  futureMessages = load;
  follow();
  Ended<MessageList> ended{load.get()};
  co_await ended;
  // A failed load fails the refresh; it is not marked completed.
  if (load->error()) std::rethrow_exception(load->error());
  if (self) self->m_listRefreshControl->refreshCompleted();
}
