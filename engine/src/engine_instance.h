// One engine: the QML engine, the application module and its entry routine, the messenger, the
// plugin registrars and the next-frame callback.
#pragma once

#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app_binding.h"
#include "engine/engine.h"
#include "messenger.h"

class QQmlEngine;
class QQuickItem;

namespace engine {

class View;
class Engine;

class Registrar {
public:
  Registrar(Engine* engine) : m_engine(engine) {}
  Engine* engine() const { return m_engine; }

private:
  Engine* m_engine;
};

class Engine : public QObject {
public:
  // Loads the module and resolves its entry routine; null (with the reason on stderr) when
  // either fails. The entry routine runs in the event loop's next turn.
  static std::unique_ptr<Engine> create(View* view, const EngineProjectDesc& project);
  ~Engine() override;

  Messenger& messenger() { return *m_messenger; }
  QQmlEngine* qmlEngine() const { return m_qml.get(); }
  View* view() const { return m_view; }
  const QString& assetFolder() const { return m_assetFolder; }

  void setNextFrameCallback(EngineVoidCallback callback, void* userData);
  Registrar* registrar(const std::string& name);
  void reloadSystemFonts();
  void setRootItem(QQuickItem* item);

  // Settles the channels and removes the application's items while the QML engine still exists;
  // called before the view goes.
  void shutDown();

private:
  Engine(View* view, QString assetFolder, EngineEntryRoutine entry,
         std::vector<std::string> arguments);
  void runEntry();
  void frameDrawn();
  void fitRootItem();

  View* m_view;
  QString m_assetFolder;
  EngineEntryRoutine m_entry;
  std::vector<std::string> m_arguments;
  std::unique_ptr<QQmlEngine> m_qml;
  std::unique_ptr<Messenger> m_messenger;
  std::unique_ptr<AppBinding> m_binding;
  std::map<std::string, std::unique_ptr<Registrar>> m_registrars;
  QPointer<QQuickItem> m_rootItem;
  EngineVoidCallback m_nextFrame = nullptr;
  void* m_nextFrameData = nullptr;
  bool m_shutDown = false;
};

// Resolves a project path: relative ones against the running program's folder.
QString resolveProjectPath(const char* path);

}  // namespace engine
