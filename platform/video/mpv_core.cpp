#include "mpv_core.h"

#include <QThreadPool>

#include <clocale>

#include "kit/failure.h"
#include "video/mpv_names.h"
#include "video/tls_bundle.h"
#include "video/video_library.h"

namespace platform::video {

namespace {

void setOption(const MpvApi& api, mpv_handle* handle, const char* name, const QByteArray& value) {
  const int error = api.setOptionString(handle, name, value.constData());
  if (error < 0) {
    throw kit::AppException(QStringLiteral("The video player refused the option %1: %2")
                                .arg(QString::fromLatin1(name), QString::fromUtf8(api.errorString(error))));
  }
}

}  // namespace

std::shared_ptr<MpvCore> MpvCore::create() {
  const MpvApi& api = VideoLibrary::api();
  // libmpv parses numbers with the C library; it requires the "C" numeric locale.
  std::setlocale(LC_NUMERIC, "C");
  mpv_handle* handle = api.create();
  if (!handle) throw kit::AppException(QStringLiteral("The video player could not be created"));
  std::shared_ptr<MpvCore> core(new MpvCore(api, handle));
  namespace o = mpv::option;
  // The picture goes through the render API into the scene; nothing of the user's mpv set-up
  // (configuration, scripts, key bindings, on-screen controller, web-page resolvers) takes part.
  setOption(api, handle, o::kVideoOutput, o::kVideoOutputLibmpv);
  setOption(api, handle, o::kConfig, o::kNo);
  setOption(api, handle, o::kLoadScripts, o::kNo);
  setOption(api, handle, o::kYtdl, o::kNo);
  setOption(api, handle, o::kOsc, o::kNo);
  setOption(api, handle, o::kStatsOverlay, o::kNo);
  setOption(api, handle, o::kOsdConsole, o::kNo);
  setOption(api, handle, o::kAutoProfiles, o::kNo);
  setOption(api, handle, o::kInputDefaultBindings, o::kNo);
  setOption(api, handle, o::kTerminal, o::kNo);
  setOption(api, handle, o::kIdle, o::kYes);
  // The last picture stays at the end of the video.
  setOption(api, handle, o::kKeepOpen, o::kYes);
  // The same trust as the back-end client: certificates are always checked.
  setOption(api, handle, o::kTlsVerify, o::kYes);
  if (const QString bundle = tlsCaBundle(); !bundle.isEmpty()) setOption(api, handle, o::kTlsCaFile, bundle.toUtf8());
  if (const int error = api.initialize(handle); error < 0) {
    throw kit::AppException(QStringLiteral("The video player could not be started: ") +
                            QString::fromUtf8(api.errorString(error)));
  }
  return core;
}

MpvCore::~MpvCore() {
  QThreadPool::globalInstance()->start([destroy = m_api.terminateDestroy, handle = m_handle] { destroy(handle); });
}

QString MpvCore::errorText(int error) const { return QString::fromUtf8(m_api.errorString(error)); }

}  // namespace platform::video
