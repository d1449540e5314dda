// Runs the application's entry routine in-process against the scripted host, with its stores
// in a temporary home, and takes it down again, so one test program can start it many times.
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <brenvale/settings.h>

#include "fake_host.h"
#include "kit/async.h"
#include "kit/log.h"
#include "main.h"
#include "my_app.h"
#include "stores/file_store.h"
#include "stores/preferences_store.h"
#include "video/video_library.h"

namespace fake {

inline nlohmann::json configuredOptions() {
  namespace s = brenvale::settings;
  return nlohmann::json::array({s::kFirebaseApiKey, s::kFirebaseAppId, s::kFirebaseSenderId, s::kFirebaseProjectId,
                                s::kFirebaseAuthDomain, s::kFirebaseDatabaseUrl, s::kFirebaseStorageBucket,
                                s::kFirebaseMeasurementId, "", "", "", "", "", ""});
}

inline nlohmann::json appRecord(const std::string& name, nlohmann::json options) {
  return {{"name", name}, {"options", std::move(options)}, {"isAutomaticDataCollectionEnabled", false},
          {"pluginConstants", nlohmann::json::object()}};
}

class AppRun {
public:
  // home holds the preferences (data/) and the documents folder (docs/).
  explicit AppRun(const QString& home) : m_home(home) {
    qputenv("BRENVALE_DATA_DIR", (home + "/data").toUtf8());
    qputenv("BRENVALE_DOCUMENTS_DIR", (home + "/docs").toUtf8());
    QDir().mkpath(home + "/data");
    QDir().mkpath(home + "/docs");
    kit::setConsoleSink([this](const QString& line) { lines << line; });
    // A host that answers the core-app and permission channels like the desktop host does.
    host.handle("CoreAppChannel", [](const QString& method, const nlohmann::json& args) -> std::optional<nlohmann::json> {
      if (method == "initializeCore") return Host::result(nlohmann::json::array());
      return Host::result(appRecord(args.value("name", ""), args.value("options", nlohmann::json::array())));
    });
    host.handle("PermissionsChannel", [](const QString&, const nlohmann::json&) -> std::optional<nlohmann::json> {
      return Host::result({{"notification", "granted"}});
    });
  }
  ~AppRun() { stop(); }

  // Starts main as the engine does (nobody awaits it). Gives once it completed or failed.
  void start() {
    binding = new Binding(host.messenger(), QStringLiteral(APP_ASSETS_DIR));
    kit::startDetached(brenvale::main(binding));
  }
  // Waits until the root view runs; false when main failed first.
  bool waitForRoot() {
    static_cast<void>(QTest::qWaitFor([this] { return brenvale::rootView() || failed(); }, 5000));
    return brenvale::rootView() != nullptr;
  }
  // Waits until main ends with a failure; gives its unhandled line.
  QString waitForFailure(const QString& contains) {
    static_cast<void>(QTest::qWaitFor([&] { return !unhandled(contains).isEmpty() || brenvale::rootView(); }, 5000));
    return unhandled(contains);
  }
  [[nodiscard]] bool failed() const {
    for (const QString& l : lines)
      if (l.startsWith("Unhandled Exception: ") && !l.contains("MissingPluginException")) return true;
    return false;
  }
  [[nodiscard]] QString unhandled(const QString& contains) const {
    for (const QString& l : lines)
      if (l.startsWith("Unhandled Exception: ") && l.contains(contains)) return l;
    return {};
  }
  void stop() {
    if (stopped) return;
    stopped = true;
    // Let the traffic of this run settle, so no reply resumes it during the next run.
    static_cast<void>(QTest::qWaitFor([this] { return host.pending() == 0; }, 2000));
    // The QML engine going away ends the run, as when the engine shuts down.
    delete binding;
    binding = nullptr;
    QCoreApplication::processEvents();
    kit::setConsoleSink(nullptr);
  }

  QString prefsFile() const { return platform::PreferencesStore::filePath(); }
  QString storeFile() const { return platform::FileStore::filePath(); }
  QJsonObject prefsOnDisk() const { return readJson(prefsFile()); }
  QJsonObject storeOnDisk() const { return readJson(storeFile()); }
  static QJsonObject readJson(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
  }
  static void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
  }
  void writePrefs(const QByteArray& json) const { write(prefsFile(), json); }
  void writeStore(const QByteArray& json) const { write(storeFile(), json); }

  QQuickItem* item(const QString& name) const { return binding ? findItem(binding->rootItem(), name) : nullptr; }
  // Colour of the window's pixel at (x, y) in logical pixels.
  QColor pixel(int x, int y) const {
    const QImage image = binding->window()->grabWindow();
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(int(x * dpr), int(y * dpr));
  }

  Host host;
  Binding* binding = nullptr;
  QStringList lines;

private:
  QString m_home;
  bool stopped = false;
};

}  // namespace fake
