// A small stand-in for the engine and host, in-process: the engine's messenger functions with
// queued delivery, channel handlers scripted per method, and an AppBinding over an offscreen
// QQuickWindow.
#pragma once

#include <QHash>
#include <QList>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/app_binding.h"

namespace fake {

// The reply to one call: a JSON reply document, or nullopt for "nobody answered".
using MethodHandler = std::function<std::optional<nlohmann::json>(const QString& method, const nlohmann::json& args)>;

struct Call {
  QString channel;
  QString method;
  nlohmann::json args;
};

class Host {
public:
  Host();
  ~Host();
  engine::MessengerHandle messenger() const;
  // Answers method calls on channel; a channel without handler gets zero bytes.
  void handle(const QString& channel, MethodHandler handler);
  void unhandle(const QString& channel);
  [[nodiscard]] const QList<Call>& calls() const;
  // Messages and replies still on their way.
  [[nodiscard]] int pending() const;
  [[nodiscard]] QList<Call> callsOn(const QString& channel) const;
  // Sends a message to the app's handler of channel (as a plugin would).
  void sendToApp(const QString& channel, const nlohmann::json& message);

  static nlohmann::json result(nlohmann::json value) { return {{"result", std::move(value)}}; }
  static nlohmann::json error(const std::string& code, nlohmann::json message, nlohmann::json details) {
    return {{"error", {{"code", code}, {"message", std::move(message)}, {"details", std::move(details)}}}};
  }
};

class Binding : public engine::AppBinding {
public:
  explicit Binding(engine::MessengerHandle messenger, QString assetFolder = {});
  ~Binding() override;
  QQmlEngine* qmlEngine() override { return m_engine; }
  QQuickWindow* window() override { return m_window; }
  engine::MessengerHandle messenger() override { return m_messenger; }
  QString assetFolder() const override { return m_assets; }
  void setRootItem(QQuickItem* item) override;
  [[nodiscard]] QQuickItem* rootItem() const { return m_root; }

private:
  QQmlEngine* m_engine;
  QQuickWindow* m_window;
  engine::MessengerHandle m_messenger;
  QString m_assets;
  QQuickItem* m_root = nullptr;
};

// Depth-first search through child items (pages of a StackView are visual children only).
QQuickItem* findItem(QQuickItem* root, const QString& objectName);
// The same, among visible items only (a hidden item hides its children too).
QQuickItem* findVisibleItem(QQuickItem* root, const QString& objectName);

}  // namespace fake
