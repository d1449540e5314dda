/*
 * Loads an application module, resolves its entry routine and runs it once from the event loop,
 * then keeps the module's root item filling the view's window. Engine::create returns null when
 * the module path is missing, the library will not load or the symbol is absent. Each Engine owns
 * its QML engine, its messenger, the Binding handed to the module and one Registrar per plugin
 * name. The view reports each drawn frame so the one-shot next-frame callback can run. shutDown
 * runs at most once and deletes the app's items while the QML engine still exists.
 */
#include "engine_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <private/qfontdatabase_p.h>

#include "application.h"
#include "log.h"
#include "view.h"

namespace engine {

namespace {

// Adapter through which the module reaches its engine. It owns nothing, because the Engine owns
// it. The messenger functions it hands out are the exported C ones.
class Binding : public AppBinding {
public:
  explicit Binding(Engine* engine) : m_engine(engine) {}
  QQmlEngine* qmlEngine() override { return m_engine->qmlEngine(); }
  QQuickWindow* window() override { return m_engine->view()->window(); }
  MessengerHandle messenger() override {
    return {m_engine->messenger().ref(),
            {&EngineMessengerSetHandler, &EngineMessengerSend, &EngineMessengerSendResponse,
             &EngineMessengerPostResponse}};
  }
  QString assetFolder() const override { return m_engine->assetFolder(); }
  void setRootItem(QQuickItem* item) override { m_engine->setRootItem(item); }

private:
  Engine* m_engine;
};

}  // namespace

// A null or empty path gives an empty string, which callers treat as not given. A relative path
// joins the program's folder: "app_assets" with the program in /opt/app gives /opt/app/app_assets.
// cleanPath also folds ".." parts.
QString resolveProjectPath(const char* path) {
  const QString text = QString::fromUtf8(path ? path : "");
  if (text.isEmpty()) {
    return text;
  }
  const QFileInfo info(text);
  if (info.isAbsolute()) {
    return QDir::cleanPath(text);
  }
  return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(text));
}

std::unique_ptr<Engine> Engine::create(View* view, const EngineProjectDesc& project) {
  const QString modulePath = resolveProjectPath(project.module_file);
  if (modulePath.isEmpty()) {
    qCWarning(lcEngine, "engine: no application module given");
    return nullptr;
  }
  // The module is never unloaded: its code may still be referenced by QML types, statics and
  // queued events until the process ends.
  if (!QFileInfo(modulePath).isFile()) {
    qCWarning(lcEngine, "engine: the application module %s does not exist", qUtf8Printable(modulePath));
    return nullptr;
  }
  QLibrary library(modulePath);
  const bool loaded = library.load();
  traceStartup("engine: module loaded");
  if (!loaded) {
    qCWarning(lcEngine, "engine: cannot load the application module %s: %s", qUtf8Printable(modulePath),
              qUtf8Printable(library.errorString()));
    return nullptr;
  }
  // A null or empty name falls back to "main", so the symbol looked up is "engine_entry_main".
  const std::string routine = project.entry_routine && *project.entry_routine
                                  ? project.entry_routine
                                  : "main";
  const std::string symbol = ENGINE_ENTRY_PREFIX + routine;
  auto entry = reinterpret_cast<EngineEntryRoutine>(library.resolve(symbol.c_str()));
  if (!entry) {
    qCWarning(lcEngine, "engine: the application module %s has no entry routine \"%s\"",
              qUtf8Printable(modulePath), routine.c_str());
    return nullptr;
  }
  std::vector<std::string> arguments;
  // Exactly entry_argument_count arguments are kept; a null array or null entry becomes an empty
  // string, so a count of 2 with no array gives two empty arguments.
  for (size_t i = 0; i < project.entry_argument_count; ++i) {
    const char* argument = project.entry_arguments ? project.entry_arguments[i] : nullptr;
    arguments.emplace_back(argument ? argument : "");
  }
  // The engine ignores icu_data_file: Qt brings the system's ICU.
  std::unique_ptr<Engine> engine(new Engine(view, resolveProjectPath(project.asset_folder), entry,
                                            std::move(arguments)));
  // Queued, so the entry routine runs in the event loop after create has returned and the
  // controller holds the engine. With the engine as context object, Qt drops the call if the
  // engine is destroyed first.
  QMetaObject::invokeMethod(engine.get(), [e = engine.get()] { e->runEntry(); },
                            Qt::QueuedConnection);
  return engine;
}

Engine::Engine(View* view, QString assetFolder, EngineEntryRoutine entry,
               std::vector<std::string> arguments)
    : m_view(view),
      m_assetFolder(std::move(assetFolder)),
      m_entry(entry),
      m_arguments(std::move(arguments)),
      m_qml(std::make_unique<QQmlEngine>()),
      m_messenger(std::make_unique<Messenger>()),
      m_binding(std::make_unique<Binding>(this)) {
  m_view->setFrameObserver([this] { frameDrawn(); });
  QObject::connect(m_view->window(), &QQuickWindow::widthChanged, this, [this] { fitRootItem(); });
  QObject::connect(m_view->window(), &QQuickWindow::heightChanged, this, [this] { fitRootItem(); });
}

Engine::~Engine() { shutDown(); }

void Engine::runEntry() {
  if (m_shutDown) {
    return;
  }
  // The strings stay owned by m_arguments during the call; argv gets a trailing null, while argc
  // counts only the arguments.
  std::vector<const char*> argv;
  argv.reserve(m_arguments.size() + 1);
  for (const std::string& argument : m_arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  traceStartup("engine: entry routine run");
  m_entry(m_binding.get(), int(m_arguments.size()), argv.data());
}

void Engine::setNextFrameCallback(EngineVoidCallback callback, void* userData) {
  m_nextFrame = callback;
  // Clearing the callback also drops its data, so no stale pointer is kept.
  m_nextFrameData = callback ? userData : nullptr;
}

void Engine::frameDrawn() {
  traceStartup("engine: frame drawn");
  if (!m_nextFrame) {
    return;
  }
  // One-shot: cleared before it runs, so that it may set a new one.
  const EngineVoidCallback callback = m_nextFrame;
  void* userData = m_nextFrameData;
  m_nextFrame = nullptr;
  m_nextFrameData = nullptr;
  callback(userData);
}

Registrar* Engine::registrar(const std::string& name) {
  // operator[] makes an empty slot on first use, so each name gets one Registrar whose address
  // stays stable for later lookups.
  auto& slot = m_registrars[name];
  if (!slot) {
    slot = std::make_unique<Registrar>(this);
  }
  return slot.get();
}

void Engine::reloadSystemFonts() {
  // Re-reads the system's font configuration, then has every text item lay out again.
  QFontDatabasePrivate::instance()->invalidate();
  QEvent changed(QEvent::ApplicationFontChange);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &changed);
  if (QQuickItem* content = m_view->window()->contentItem()) {
    content->update();
  }
  m_view->window()->update();
}

void Engine::setRootItem(QQuickItem* item) {
  // The previous root is deleted only when a different item replaces it, so setting the same item
  // again keeps it. A null item deletes the old root and leaves none.
  if (m_rootItem && m_rootItem != item) {
    delete m_rootItem.data();
  }
  m_rootItem = item;
  if (!item) {
    return;
  }
  QQuickItem* content = m_view->window()->contentItem();
  // setParentItem places it in the scene; setParent makes the content item its QObject owner.
  item->setParentItem(content);
  item->setParent(content);
  fitRootItem();
}

void Engine::fitRootItem() {
  if (m_rootItem) {
    m_rootItem->setSize(QSizeF(m_view->window()->width(), m_view->window()->height()));
  }
}

void Engine::shutDown() {
  if (m_shutDown) {
    return;
  }
  m_shutDown = true;
  m_nextFrame = nullptr;
  m_view->setFrameObserver({});
  m_messenger->close();
  // The application's items were made by this QML engine and must go before it.
  if (QQuickItem* content = m_view->window()->contentItem()) {
    // Children are first gathered as QPointers because the child list changes while items are
    // deleted, and deleting one item may delete another. A pointer to an item already gone reads
    // as null, and deleting null does nothing.
    QList<QPointer<QQuickItem>> children;
    for (QQuickItem* child : content->childItems()) children.append(child);
    for (const QPointer<QQuickItem>& child : children) delete child.data();
  }
  // Null if the root was among the content's children and is already deleted, so this only catches
  // a root that was reparented elsewhere.
  delete m_rootItem.data();
}

}  // namespace engine
