// One lesson video played by the client's player as the lesson page places it, on the
// OpenGL scene graph of a real window: time from placing the player (player, output and open)
// to the first picture on screen, and the process's CPU use while the video plays to its end.
//   bench_video URL SPEED RUNS        (BRENVALE_CA_FILE names the back-end's certificate)
// Prints one JSON object per run.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "core/theme/light_theme.h"
#include "fake_host.h"
#include "features/videos/view/desktop_video_player.h"
#include "kit/binding.h"
#include "kit/log.h"
#include "kit/theme.h"
#include "kit/translations.h"
#include "video/player.h"
#include "video/render_context.h"
#include "video/video_library.h"

Q_IMPORT_QML_PLUGIN(Brenvale_KitPlugin)
Q_IMPORT_QML_PLUGIN(Brenvale_AppPlugin)

namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// Runs the event loop (sleeping between events, so the wait itself costs no CPU) until done().
bool waitFor(const std::function<bool()>& done, int ms) {
  if (done()) return true;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start(10);
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

QQuickItem* findItem(QQuickItem* item, const QString& name) { return fake::findItem(item, name); }

}  // namespace

int main(int argc, char** argv) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  QGuiApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_video URL SPEED RUNS\n");
    return 2;
  }
  const QString url = QString::fromUtf8(argv[1]);
  const double speed = QByteArray(argv[2]).toDouble();
  const int runs = QByteArray(argv[3]).toInt();

  QTemporaryDir home;
  qputenv("BRENVALE_DATA_DIR", home.filePath("data").toUtf8());
  qputenv("BRENVALE_DOCUMENTS_DIR", home.filePath("docs").toUtf8());
  kit::setConsoleSink([](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });

  fake::Host host;
  host.handle("VideoOutputChannel", [](const QString& method, const nlohmann::json&) -> std::optional<nlohmann::json> {
    if (method == "create") return fake::Host::result({{"id", 1}, {"width", 0}, {"height", 0}, {"hardwareAcceleration", true}});
    return fake::Host::result(true);
  });
  fake::Binding binding(host.messenger(), QStringLiteral(APP_ASSETS_DIR));
  kit::Binding::ensureInitialized(&binding);
  binding.qmlEngine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
  platform::VideoLibrary::ensureInitialized();
  kit::Theme::instance().apply(lightTheme(), false);
  kit::Translations::instance().setLanguage("en");
  QQuickWindow* window = binding.window();
  window->resize(700, 520);
  waitFor([window] { return window->isExposed(); }, 5000);

  // The first picture: a pixel of the video area in one of the test picture's strong colours
  // (neither the black of the empty area nor the page's white), read back after a frame.
  std::atomic<bool> watching{false};
  std::atomic<bool> seen{false};
  std::atomic<int> probeX{0}, probeY{0};
  std::atomic<int> frames{0};
  QObject::connect(window, &QQuickWindow::afterRendering, window, [&] {
    ++frames;
    if (!watching || seen) return;
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    for (int dx : {-60, -20, 20, 60}) {
      unsigned char rgba[4] = {0, 0, 0, 0};
      gl->glReadPixels(probeX + dx, probeY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
      const int high = std::max({rgba[0], rgba[1], rgba[2]});
      const int low = std::min({rgba[0], rgba[1], rgba[2]});
      if (high - low > 100) seen = true;
    }
  }, Qt::DirectConnection);

  for (int run = 0; run < runs; ++run) {
    QQmlComponent component(binding.qmlEngine());
    component.setData(QByteArrayLiteral("import QtQuick\nimport Brenvale.App\n"
                                        "Item { required property string url; width: 640; height: 520\n"
                                        "  PlatformVideoPlayer { width: parent.width; videoUrl: url } }"),
                      QUrl(QStringLiteral("qrc:/bench/page.qml")));
    seen = false;
    QElapsedTimer sincePlaced;
    sincePlaced.start();
    auto* page = qobject_cast<QQuickItem*>(component.createWithInitialProperties({{"url", url}}));
    if (!page) {
      std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
      return 1;
    }
    page->setParentItem(window->contentItem());
    auto* state = findItem(page, "customVideoPlayer")->findChild<CustomVideoPlayerState*>("customVideoPlayerState");
    state->_changePlaybackSpeed(speed);
    const bool opened = waitFor([state] { return state->isInitialized(); }, 20000);
    const qint64 openMs = sincePlaced.elapsed();
    waitFor([page] { return findItem(page, "videoOutput") != nullptr; }, 5000);
    QQuickItem* output = findItem(page, "videoOutput");
    const QPointF centre = output->mapToScene(QPointF(output->width() / 2, output->height() / 2));
    const qreal dpr = window->devicePixelRatio();
    probeX = int(centre.x() * dpr);
    probeY = int(window->height() * dpr - centre.y() * dpr);
    watching = true;
    window->update();
    const bool pictured = waitFor([&] { return seen.load(); }, 20000);
    const qint64 frameMs = sincePlaced.elapsed();
    watching = false;

    // CPU while it plays on to its end.
    platform::video::Player* player = state->player();
    waitFor([player] { return player->playing(); }, 20000);
    int updates = 0;
    if (auto context = state->videoController()->renderContext())
      QObject::connect(context->notifier(), &platform::video::FrameNotifier::frameReady, page, [&updates] { ++updates; });
    const double cpuStart = cpuSeconds();
    const int framesStart = frames;
    QElapsedTimer playing;
    playing.start();
    waitFor([player] { return !player->playing(); }, 60000);
    const double wall = playing.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuStart;
    const int drawn = frames - framesStart;

    std::printf("{\"run\": %d, \"speed\": %.1f, \"opened\": %s, \"pictured\": %s, \"open_ms\": %lld, "
                "\"first_frame_ms\": %lld, \"play_s\": %.3f, \"cpu_s\": %.3f, \"cpu_percent\": %.1f, \"window_frames_per_s\": %.1f, \"pictures_per_s\": %.1f}\n",
                run, speed, opened ? "true" : "false", pictured ? "true" : "false", openMs, frameMs, wall, cpu,
                wall > 0 ? 100.0 * cpu / wall : 0.0, wall > 0 ? drawn / wall : 0.0, wall > 0 ? updates / wall : 0.0);
    std::fflush(stdout);
    delete page;
    waitFor([] { return false; }, 300);  // the released player goes
  }
  return 0;
}
