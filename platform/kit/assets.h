// The application's assets in the engine's asset folder, for C++ and (through the Assets
// singleton) for QML sources.
#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kit::assets {

// A file URL for an asset path such as "assets/icons/loading2.json".
[[nodiscard]] QUrl url(const QString& assetPath);
// The canvas size ("w" × "h") of a vector animation; empty when the file is missing or damaged
// (the animation then shows nothing rather than a wrong size).
[[nodiscard]] QSizeF lottieSize(const QUrl& file);
[[nodiscard]] inline QSizeF lottieSize(const QString& assetPath) { return lottieSize(url(assetPath)); }

}  // namespace kit::assets

namespace kit {

class Assets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  static Assets* create(QQmlEngine*, QJSEngine*);
  Q_INVOKABLE [[nodiscard]] QUrl url(const QString& assetPath) const { return assets::url(assetPath); }
  Q_INVOKABLE [[nodiscard]] QSizeF lottieSize(const QUrl& file) const { return assets::lottieSize(file); }

private:
  using QObject::QObject;
};

}  // namespace kit
