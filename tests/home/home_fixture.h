// What the home tests share: a scripted back-end with one student, its classes, its count and its
// subjects; the two stores in a temporary folder; the route table; the console lines.
#pragma once

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include "core/Routes/app_routes.h"
#include "core/local/local_controller.h"
#include "core/prefs.h"
#include "core/utils/theme_service.h"
#include "fake_server.h"
#include "sentinel_request.h"
#include "kit/navigator.h"
#include "kit/registry.h"
#include "kit/translations.h"
#include "stores/file_store.h"
#include "stores/preferences_store.h"
#include "test_util.h"

namespace home_test {

using test_support::FakeServer;
using test_support::RecordedRequest;
using test_support::ScriptedAnswer;
using test_support::sentinelRequestArrived;

inline const QByteArray kStudent =
    R"({"student_id":7,"name":"Lina Haddad","email":"lina@example.org","password":"","personal_id":"20240001","class_id":3})";
inline const QByteArray kClasses = R"([{"class_id":3,"class_name":"Grade 3","icon":"c.png"}])";
inline QByteArray subjectsJson(int count, const QString& iconBase = "http://127.0.0.1:9/icons/") {
  QByteArray json = "[";
  for (int i = 1; i <= count; ++i) {
    if (i > 1) json += ",";
    json += QStringLiteral(R"({"subject_id":%1,"subject_name":"Subject %1","icon":"%2s%1.png"})")
                .arg(i)
                .arg(iconBase)
                .toUtf8();
  }
  return json + "]";
}
inline QByteArray countJson(int count) { return QStringLiteral(R"({"count":%1})").arg(count).toUtf8(); }

inline constexpr auto kStudentPath = "/get_student_info.php";
inline constexpr auto kClassesPath = "/get_classes.php";
inline constexpr auto kCountPath = "/new_notifications_count.php";
inline constexpr auto kSubjectsPath = "/get_class_subjects.php";
inline constexpr auto kLogoutPath = "/logout.php";

// The back-end as the home screen sees it when everything works.
inline void scriptSchool(FakeServer& server, int count = 0, int subjects = 3) {
  server.script(kStudentPath, ScriptedAnswer::json(kStudent));
  server.script(kClassesPath, ScriptedAnswer::json(kClasses));
  server.script(kCountPath, ScriptedAnswer::json(countJson(count)));
  server.script(kSubjectsPath, ScriptedAnswer::json(subjectsJson(subjects)));
  server.script(kLogoutPath, ScriptedAnswer::json(R"({"status":"success"})"));
}

inline QList<RecordedRequest> requestsTo(const FakeServer& server, const QString& path) {
  QList<RecordedRequest> found;
  for (const RecordedRequest& r : server.requests())
    if (r.path == path) found << r;
  return found;
}
inline QString field(const RecordedRequest& r, const QString& name) {
  for (const auto& [k, v] : r.form)
    if (k == name) return v;
  return {};
}

// Forwards connections to a plain-HTTP server, holding back those whose request line names
// heldPath until release(): an answer that arrives when the test wants it.
class HoldingProxy : public QTcpServer {
public:
  HoldingProxy(quint16 upstream, QByteArray heldPath) : m_upstream(upstream), m_held(std::move(heldPath)) {}
  [[nodiscard]] QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
  void release() {
    const auto pending = std::move(m_pending);
    m_pending.clear();
    for (const auto& forward : pending) forward();
  }
  [[nodiscard]] int held() const { return int(m_pending.size()); }
  // Connections the client has closed: the client closes one once it has read its answer.
  [[nodiscard]] int closedByClient() const { return m_closedByClient; }

protected:
  void incomingConnection(qintptr descriptor) override {
    auto* client = new QTcpSocket(this);
    client->setSocketDescriptor(descriptor);
    auto* upstream = new QTcpSocket(this);
    auto buffer = std::make_shared<QByteArray>();
    auto connected = std::make_shared<bool>(false);
    auto decided = std::make_shared<bool>(false);
    const quint16 port = m_upstream;
    auto forward = [upstream, port] { upstream->connectToHost(QHostAddress::LocalHost, port); };
    connect(upstream, &QTcpSocket::connected, upstream, [upstream, buffer, connected] {
      *connected = true;
      upstream->write(*buffer);
      buffer->clear();
    });
    connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
    connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
    // The handlers that reach the proxy are bound to it, not to a socket: the sockets are its
    // children and still signal while ~QObject deletes them, when the proxy is no longer one.
    connect(client, &QTcpSocket::disconnected, this, [this, upstream = QPointer<QTcpSocket>(upstream)] {
      ++m_closedByClient;
      if (upstream) upstream->disconnectFromHost();
    });
    connect(client, &QTcpSocket::readyRead, this, [this, client, upstream, buffer, connected, decided, forward] {
      const QByteArray data = client->readAll();
      if (*connected) {
        upstream->write(data);
        return;
      }
      buffer->append(data);
      if (*decided || !buffer->contains("\r\n")) return;
      *decided = true;
      if (buffer->left(buffer->indexOf("\r\n")).contains(m_held))
        m_pending.append(forward);
      else
        forward();
    });
  }

private:
  quint16 m_upstream;
  QByteArray m_held;
  QList<std::function<void()>> m_pending;
  int m_closedByClient = 0;
};

// The stores in a fresh temporary folder, the route table and the two application-wide
// controllers, as start-up leaves them.
class AppEnvironment {
public:
  AppEnvironment() {
    qputenv("BRENVALE_DATA_DIR", m_dir.filePath("data").toUtf8());
    qputenv("BRENVALE_DOCUMENTS_DIR", m_dir.filePath("docs").toUtf8());
    QDir().mkpath(m_dir.filePath("data"));
    QDir().mkpath(m_dir.filePath("docs"));
    test_support::runTask(platform::FileStore::openDefault());
    setPrefs(test_support::runTask(platform::PreferencesStore::getInstance()));
    kit::Navigator::instance().setRoutes(AppRoutes::routes());
    kit::Registry::instance().put(new ThemeController);
    kit::Registry::instance().put(new MyLocalController);
    kit::Translations::instance().setLanguage("en");
  }
  ~AppEnvironment() {
    kit::Registry::instance().reset();
    kit::Navigator::instance().reset();
    platform::PreferencesStore::reset();
    platform::FileStore::reset();
    setPrefs(nullptr);
  }

private:
  QTemporaryDir m_dir;
};

}  // namespace home_test
