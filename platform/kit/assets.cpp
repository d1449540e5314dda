/*
 * Resolves asset paths against the binding's asset folder and reads a vector animation's canvas
 * size from its JSON. The Assets singleton forwards both to QML; it is owned by the QML engine as
 * its parent, never by the JavaScript collector.
 */
#include "assets.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>

#include <nlohmann/json.hpp>

#include "binding.h"

namespace kit::assets {

QUrl url(const QString& assetPath) {
  const engine::AppBinding* binding = Binding::instance();
  return QUrl::fromLocalFile(QDir(binding ? binding->assetFolder() : QString()).filePath(assetPath));
}

QSizeF lottieSize(const QUrl& fileUrl) {
  QFile file(fileUrl.isLocalFile() ? fileUrl.toLocalFile() : fileUrl.toString());
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  // With exceptions off, malformed JSON yields a discarded value, which then fails the object
  // check.
  const auto json = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
  if (!json.is_object()) return {};
  const auto w = json.find("w");
  const auto h = json.find("h");
  if (w == json.end() || h == json.end() || !w->is_number() || !h->is_number()) return {};
  return QSizeF(w->get<double>(), h->get<double>());
}

}  // namespace kit::assets

namespace kit {

Assets* Assets::create(QQmlEngine* engine, QJSEngine*) {
  auto* assets = new Assets;
  QQmlEngine::setObjectOwnership(assets, QQmlEngine::CppOwnership);
  assets->setParent(engine);
  return assets;
}

}  // namespace kit
