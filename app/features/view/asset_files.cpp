/*
 * Resolves asset paths against the engine binding's asset folder and reads a vector animation's
 * canvas size from the "w" and "h" fields of its JSON.
 */
#include "asset_files.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

#include "kit/binding.h"

namespace asset_files {

namespace {
QString pathOf(const QString& assetPath) {
  const engine::AppBinding* binding = kit::Binding::instance();
  // Without a binding, the folder is empty and the asset path stays relative.
  return QDir(binding ? binding->assetFolder() : QString()).filePath(assetPath);
}
}  // namespace

QUrl url(const QString& assetPath) { return QUrl::fromLocalFile(pathOf(assetPath)); }

QSizeF lottieSize(const QString& assetPath) {
  QFile file(pathOf(assetPath));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  // With exceptions off, malformed JSON gives a discarded value, which then fails is_object.
  const auto json = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
  if (!json.is_object()) return {};
  const auto w = json.find("w");
  const auto h = json.find("h");
  // Both keys must be numbers, so {"w":512,"h":"512"} gives an empty size.
  if (w == json.end() || h == json.end() || !w->is_number() || !h->is_number()) return {};
  return QSizeF(w->get<double>(), h->get<double>());
}

}  // namespace asset_files
