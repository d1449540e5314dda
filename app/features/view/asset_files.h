// The application's assets in the engine's asset folder, for QML sources.
#pragma once

#include <QSizeF>
#include <QString>
#include <QUrl>

namespace asset_files {

// A file URL for an asset path such as "assets/icons/loading2.json".
[[nodiscard]] QUrl url(const QString& assetPath);
// The canvas size ("w" × "h") of a vector animation; empty when the file is missing or damaged
// (the animation then shows nothing rather than a wrong size).
[[nodiscard]] QSizeF lottieSize(const QString& assetPath);

}  // namespace asset_files
