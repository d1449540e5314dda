// One libmpv core (mpv_handle) shared by the player and its render context. It is destroyed
// when its last holder lets go, on a worker thread: mpv_terminate_destroy waits for the core's
// threads, and neither the UI thread nor the render thread may wait for that.
#pragma once

#include <QString>

#include <memory>

#include "video/mpv_api.h"

namespace platform::video {

class MpvCore {
public:
  // A started core with the library's defaults, output through the render API, TLS verified
  // against the client's authorities. Throws kit::AppException when libmpv refuses.
  [[nodiscard]] static std::shared_ptr<MpvCore> create();

  MpvCore(const MpvCore&) = delete;
  MpvCore& operator=(const MpvCore&) = delete;
  ~MpvCore();

  [[nodiscard]] mpv_handle* handle() const { return m_handle; }
  [[nodiscard]] const MpvApi& api() const { return m_api; }
  [[nodiscard]] QString errorText(int error) const;

private:
  MpvCore(const MpvApi& api, mpv_handle* handle) : m_api(api), m_handle(handle) {}

  MpvApi m_api;
  mpv_handle* m_handle;
};

}  // namespace platform::video
