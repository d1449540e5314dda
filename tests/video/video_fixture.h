// The video player in-process as a lesson page places it: the application's QML module on a
// scripted host (which answers the video output channel as the desktop plugin does) in a real
// window, so that the picture goes through the OpenGL scene graph (run under Xvfb).
#pragma once

#include <QAccessible>
#include <QDir>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "app_run.h"
#include "core/Routes/app_routes.h"
#include "core/local/local_controller.h"
#include "core/prefs.h"
#include "core/theme/light_theme.h"
#include "core/utils/theme_service.h"
#include "features/videos/view/desktop_video_player.h"
#include "kit/binding.h"
#include "kit/log.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "kit/registry.h"
#include "kit/translations.h"
#include "stores/file_store.h"
#include "stores/preferences_store.h"
#include "test_util.h"
#include "video/mpv_api.h"
#include "video/player.h"
#include "video/video_library.h"

#include <QtQml/qqmlextensionplugin.h>

// The application's and the kit's QML modules are linked in statically.
Q_IMPORT_QML_PLUGIN(Brenvale_KitPlugin)
Q_IMPORT_QML_PLUGIN(Brenvale_AppPlugin)

namespace video_test {

// The host, the binding, the stores and the controllers that start-up leaves, and the console.
class PlayerHost {
public:
  PlayerHost() {
    qputenv("BRENVALE_DATA_DIR", m_dir.filePath("data").toUtf8());
    qputenv("BRENVALE_DOCUMENTS_DIR", m_dir.filePath("docs").toUtf8());
    QDir().mkpath(m_dir.filePath("data"));
    QDir().mkpath(m_dir.filePath("docs"));
    kit::setConsoleSink([this](const QString& line) { lines << line; });
    host.handle("VideoOutputChannel", [this](const QString& method, const nlohmann::json& args) -> std::optional<nlohmann::json> {
      if (method == "create") {
        const qint64 id = nextSurface++;
        created << id;
        return fake::Host::result({{"id", id}, {"width", 0}, {"height", 0}, {"hardwareAcceleration", true}});
      }
      if (method == "dispose") {
        disposed << args.value("id", qint64(-1));
        return fake::Host::result(true);
      }
      return std::nullopt;
    });
    binding = std::make_unique<fake::Binding>(host.messenger(), QStringLiteral(APP_ASSETS_DIR));
    kit::Binding::ensureInitialized(binding.get());
    binding->qmlEngine()->addImportPath(QStringLiteral("qrc:/qt/qml"));  // as the root view does
    platform::VideoLibrary::ensureInitialized();
    test_support::runTask(platform::FileStore::openDefault());
    setPrefs(test_support::runTask(platform::PreferencesStore::getInstance()));
    kit::Navigator::instance().setRoutes(AppRoutes::routes());
    kit::Registry::instance().put(new ThemeController);
    kit::Registry::instance().put(new MyLocalController);
    kit::Translations::instance().setLanguage("en");
    kit::Theme::instance().apply(lightTheme(), false);  // as the root view does
    window()->resize(800, 700);
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    // Window shortcuts (Escape in full screen) go to the active window.
    window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window()));
  }
  ~PlayerHost() {
    removePlayer();
    // Released players finish going first (their open and release end in the event loop), so
    // that nothing of this test reaches the next one.
    (void)QTest::qWaitFor([this] {
      for (const auto& player : released)
        if (player) return false;
      return host.pending() == 0;
    }, 10000);
    kit::Registry::instance().reset();
    kit::Navigator::instance().reset();
    platform::PreferencesStore::reset();
    platform::FileStore::reset();
    setPrefs(nullptr);
    kit::Binding::reset();
    binding.reset();
    kit::setConsoleSink(nullptr);
  }

  QQuickWindow* window() const { return binding->window(); }

  // Places `PlatformVideoPlayer { width: parent.width; videoUrl: url }` in a page of the window.
  QQuickItem* placePlayer(const QString& url, int width = 640) {
    QQmlComponent component(binding->qmlEngine());
    component.setData(QStringLiteral(R"(
import QtQuick
import Brenvale.App
Item {
    objectName: "page"
    required property string url
    width: %1
    height: 700
    PlatformVideoPlayer { width: parent.width; videoUrl: url }
}
)").arg(width).toUtf8(), QUrl(QStringLiteral("qrc:/video_test/page.qml")));
    if (component.isError()) {
      qWarning("%s", qPrintable(component.errorString()));
      return nullptr;
    }
    QObject* object = component.createWithInitialProperties({{"url", url}});
    if (!object) {
      qWarning("%s", qPrintable(component.errorString()));
      return nullptr;
    }
    page = qobject_cast<QQuickItem*>(object);
    page->setParentItem(window()->contentItem());
    return page;
  }
  void removePlayer() {
    if (platform::video::Player* p = player()) released << p;
    delete page;
    page = nullptr;
  }

  QQuickItem* find(const QString& name) const { return fake::findItem(window()->contentItem(), name); }
  QQuickItem* findVisible(const QString& name) const { return fake::findVisibleItem(window()->contentItem(), name); }
  CustomVideoPlayerState* state() const {
    QQuickItem* custom = find("customVideoPlayer");
    return custom ? custom->findChild<CustomVideoPlayerState*>("customVideoPlayerState") : nullptr;
  }
  platform::video::Player* player() const { return state() ? state()->player() : nullptr; }
  bool click(const QString& name) const {
    QQuickItem* item = findVisible(name);
    if (!item) return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    return true;
  }
  // The pointer moves over the picture: the controls come up.
  bool showControls() const {
    QQuickItem* surface = findVisible(QStringLiteral("videoSurface"));
    if (!surface) return false;
    const QPointF at = surface->mapToScene(QPointF(surface->width() / 3, surface->height() / 3));
    QTest::mouseMove(window(), at.toPoint());
    QTest::mouseMove(window(), at.toPoint() + QPoint(3, 3));
    return QTest::qWaitFor([this] { return findVisible(QStringLiteral("videoControls")) != nullptr; }, 2000);
  }
  // What a screen reader is told the item is.
  QString accessibleName(const QString& name) const {
    QQuickItem* item = find(name);
    QAccessibleInterface* accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<%1 not there>").arg(name);
  }
  QString text(const QString& name) const {
    QQuickItem* item = findVisible(name);
    return item ? item->property("text").toString() : QStringLiteral("<%1 not shown>").arg(name);
  }
  // libmpv's own value of a property of the shown player.
  double mpvDouble(const char* property) const {
    platform::video::Player* p = player();
    if (!p || !p->core()) return -1;
    double value = -1;
    p->core()->api().getProperty(p->core()->handle(), property, MPV_FORMAT_DOUBLE, &value);
    return value;
  }
  QStringList linesStartingWith(const QString& prefix) const {
    QStringList found;
    for (const QString& line : lines)
      if (line.startsWith(prefix)) found << line;
    return found;
  }

  QTemporaryDir m_dir;
  fake::Host host;
  std::unique_ptr<fake::Binding> binding;
  QQuickItem* page = nullptr;
  QList<QPointer<platform::video::Player>> released;
  QStringList lines;
  QList<qint64> created;
  QList<qint64> disposed;
  qint64 nextSurface = 1;
};

// Accepts connections and never answers: a video address whose loading does not end.
class SilentServer : public QTcpServer {
public:
  bool start() { return listen(QHostAddress::LocalHost, 0); }
  [[nodiscard]] QString url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
  }
  int accepted = 0;

protected:
  void incomingConnection(qintptr descriptor) override {
    auto* socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    ++accepted;
  }
};

}  // namespace video_test
