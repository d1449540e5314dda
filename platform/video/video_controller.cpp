/*
 * Creates a video surface for a player over a messaging channel and attaches the player's render
 * context to the window's RenderHub. The constructor marks the attach as started and runs attach
 * without waiting for it. attach runs attachSteps, logs any failure, and then tells the player the
 * attach has finished. releaseOutput can run while attachSteps is suspended at either await, so
 * after each await attachSteps checks the controller still exists and whether it was released, and
 * gives back anything obtained late.
 */
#include "video_controller.h"

#include <QPointer>
#include <QQuickWindow>

#include <nlohmann/json.hpp>

#include "kit/async.h"
#include "kit/binding.h"
#include "kit/failure.h"
#include "kit/log.h"
#include "messaging/channel.h"
#include "video/mpv_names.h"
#include "video/player.h"
#include "video/render_context.h"
#include "video/render_hub.h"

namespace platform::video {

namespace {
constexpr auto kChannel = "VideoOutputChannel";

// Unset sizes become JSON null: width 640 with no height gives
// {"width":640,"height":null,"hardwareAcceleration":true}.
nlohmann::json surfaceRequest(const VideoController::Configuration& configuration) {
  nlohmann::json args = nlohmann::json::object();
  args["width"] = configuration.width ? nlohmann::json(*configuration.width) : nlohmann::json();
  args["height"] = configuration.height ? nlohmann::json(*configuration.height) : nlohmann::json();
  args["hardwareAcceleration"] = configuration.hardwareAcceleration;
  return args;
}

// The host's reply is ignored; callers start this detached and never await it.
QCoro::Task<> disposeSurface(qint64 id) {
  nlohmann::json args = nlohmann::json::object();
  args["id"] = id;
  co_await invokeMethod(QString::fromLatin1(kChannel), QStringLiteral("dispose"), std::move(args));
}
}  // namespace

// The render context is built from the player's core now, so renderContext can hand out the same
// object once attached.
VideoController::VideoController(Player* player, Configuration configuration)
    : QObject(player), m_player(player), m_configuration(configuration),
      m_render(std::make_shared<RenderContext>(player->core())) {
  m_player->attachStarted(this);
  kit::startDetached(attach());
}

VideoController::~VideoController() = default;

QCoro::Task<> VideoController::attach() {
  QPointer<VideoController> self(this);
  try {
    co_await attachSteps();
  } catch (...) {
    kit::console() << QStringLiteral("Error attaching video output: ") + kit::printedForm(std::current_exception());
  }
  // This runs on success and on failure, so the player's open is never left waiting; it is skipped
  // only when the controller is gone.
  if (self) m_player->attachFinished();
}

QCoro::Task<> VideoController::attachSteps() {
  QPointer<VideoController> self(this);
  const nlohmann::json surface =
      co_await invokeMethod(QString::fromLatin1(kChannel), QStringLiteral("create"), surfaceRequest(m_configuration));
  // The controller may have been destroyed during the await; touching members now would use freed
  // memory.
  if (!self) co_return;
  // A reply that is not an object with an integer "id" throws FormatError, which attach catches
  // and logs.
  const auto id = surface.is_object() ? surface.find("id") : surface.end();
  if (!surface.is_object() || id == surface.end() || !id->is_number_integer())
    throw kit::FormatError(QStringLiteral("Unexpected reply on channel ") + QString::fromLatin1(kChannel));
  // The id is stored before any later throw, so releaseOutput can still give the surface back.
  m_outputId = id->get<qint64>();
  if (m_released) {
    // The player went while the host answered: the surface goes back at once.
    kit::startDetached(disposeSurface(*m_outputId));
    co_return;
  }
  const auto hw = surface.find("hardwareAcceleration");
  // A boolean from the host wins; a missing or non-boolean value keeps the requested setting.
  const bool hardware = hw != surface.end() && hw->is_boolean() ? hw->get<bool>() : m_configuration.hardwareAcceleration;
  if (const auto& core = m_player->core()) {
    namespace p = mpv::property;
    const char* value = hardware ? p::kHardwareDecodingAuto : p::kHardwareDecodingOff;
    // The property is set asynchronously and its result is not awaited.
    core->api().setPropertyAsync(core->handle(), 0, p::kHardwareDecoding, MPV_FORMAT_STRING, const_cast<char**>(&value));
  }
  engine::AppBinding* binding = kit::Binding::instance();
  QQuickWindow* window = binding ? binding->window() : nullptr;
  if (!window) throw kit::AppException(QStringLiteral("There is no window to show the video in"));
  RenderHub* hub = RenderHub::of(window);
  const bool made = co_await hub->attach(m_render);
  if (!self) co_return;
  if (m_released) {
    // Released while the render thread made it: it goes the same way.
    hub->detach(m_render);
    co_return;
  }
  if (!made) throw kit::AppException(QStringLiteral("The window cannot show video (it needs OpenGL)"));
  m_attached = true;
  Q_EMIT attachedChanged();
}

// This is idempotent, and m_released is what attachSteps checks after each await. If the id is not
// known yet, attachSteps disposes the surface once the reply arrives.
void VideoController::releaseOutput() {
  if (m_released) return;
  m_released = true;
  if (m_outputId) kit::startDetached(disposeSurface(*m_outputId));
  if (engine::AppBinding* binding = kit::Binding::instance()) {
    if (QQuickWindow* window = binding->window()) RenderHub::of(window)->detach(m_render);
  }
  // attachedChanged is emitted only when the attached state actually changed.
  const bool was = m_attached;
  m_attached = false;
  if (was) Q_EMIT attachedChanged();
}

}  // namespace platform::video
