// The libmpv functions the video layer calls, resolved from the library that VideoLibrary loaded
// at run time: the application links nothing of libmpv, it only uses libmpv's headers for types.
#pragma once

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

namespace platform {

struct MpvApi {
  decltype(&::mpv_create) create = nullptr;
  decltype(&::mpv_initialize) initialize = nullptr;
  decltype(&::mpv_terminate_destroy) terminateDestroy = nullptr;
  decltype(&::mpv_set_option_string) setOptionString = nullptr;
  decltype(&::mpv_command_async) commandAsync = nullptr;
  decltype(&::mpv_set_property_async) setPropertyAsync = nullptr;
  decltype(&::mpv_get_property) getProperty = nullptr;
  decltype(&::mpv_observe_property) observeProperty = nullptr;
  decltype(&::mpv_wait_event) waitEvent = nullptr;
  decltype(&::mpv_set_wakeup_callback) setWakeupCallback = nullptr;
  decltype(&::mpv_request_log_messages) requestLogMessages = nullptr;
  decltype(&::mpv_error_string) errorString = nullptr;
  decltype(&::mpv_free) free = nullptr;
  decltype(&::mpv_render_context_create) renderContextCreate = nullptr;
  decltype(&::mpv_render_context_set_update_callback) renderContextSetUpdateCallback = nullptr;
  decltype(&::mpv_render_context_render) renderContextRender = nullptr;
  decltype(&::mpv_render_context_report_swap) renderContextReportSwap = nullptr;
  decltype(&::mpv_render_context_free) renderContextFree = nullptr;

  // True when every function above was found.
  [[nodiscard]] bool complete() const;
};

}  // namespace platform
