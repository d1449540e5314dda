// `MessagesPage`'s state: its own StudentService, the message load started when the screen is
// first shown and replaced on each pull-down refresh, the four looks of the body, and a tap on
// a card (mark read without waiting, details at once). MessagesPage.qml lays it out.
//
// The Message records are shared by the list, its cards and an open details screen. They are
// owned here, on the C++ side (never by QML), for as long as the screen lives: a refresh keeps
// the records it replaces while a screen on top may still show one, and a mark in flight keeps
// its own record.
#pragma once

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/services/student_service.h"
#include "kit/request_area.h"
#include "ui/refresh/refresh_control.h"

class MessagesPageState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(qint64 studentId READ studentId WRITE setStudentId NOTIFY studentIdChanged)
  Q_PROPERTY(kit::RefreshControl* listRefreshControl READ listRefreshControl CONSTANT)
  Q_PROPERTY(kit::RequestArea* body READ body CONSTANT)
  Q_PROPERTY(Look look READ look NOTIFY lookChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY lookChanged)
  Q_PROPERTY(QQmlListProperty<Message> messages READ messageList NOTIFY lookChanged)
public:
  // The body's looks, tested in this order.
  enum Look { Loading, Error, NoMessages, List };
  Q_ENUM(Look)

  using MessageList = QList<MessagePtr>;

  explicit MessagesPageState(QObject* parent = nullptr);
  ~MessagesPageState() override;

  [[nodiscard]] qint64 studentId() const { return m_studentId; }
  void setStudentId(qint64 id);
  [[nodiscard]] kit::RefreshControl* listRefreshControl() const { return m_listRefreshControl; }
  [[nodiscard]] kit::RequestArea* body() const { return m_body; }
  [[nodiscard]] Look look() const;
  // "Error: " and the failure's printed form, while the load failed.
  [[nodiscard]] QString errorText() const;
  // The records of the finished load, in the order received.
  [[nodiscard]] QList<QObject*> messages() const;
  // The same records as a typed list for QML.
  [[nodiscard]] QQmlListProperty<Message> messageList();
  [[nodiscard]] const MessageList& shownRecords() const { return m_shown; }

  // First show: starts the load and follows it. Runs once; later calls do nothing.
  void firstShow();

  // A tap on the card of message: marks it read without waiting, and opens its details.
  Q_INVOKABLE void openMessage(Message* message);

  // The list's refresh handler: a new load at once, the refresh marked completed when it has
  // ended; a failed load fails it.
  QCoro::Task<> _onRefresh();
  // Never fails: a failure is printed. Sets isRead only once the back-end has confirmed.
  QCoro::Task<> _markMessageAsRead(MessagePtr message);

  // QQmlParserStatus: the page is complete, its student id set, so the screen is shown.
  void classBegin() override {}
  void componentComplete() override;

Q_SIGNALS:
  void studentIdChanged();
  void lookChanged();

private:
  QCoro::Task<MessageList> fetch();
  void follow();

  StudentService studentService;
  kit::RefreshControl* m_listRefreshControl;
  kit::RequestArea* m_body;
  std::shared_ptr<kit::SharedResult<MessageList>> futureMessages;
  MessageList m_shown;            // the records the list shows
  QList<MessageList> m_replaced;  // earlier loads, while a screen on top may show one
  qint64 m_studentId = 0;
  int m_ownDepth = 0;  // the navigation depth of this screen
  bool m_started = false;
};
