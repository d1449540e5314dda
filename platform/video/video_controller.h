// Attaches a player to a video output surface: asks the host's VideoOutputPlugin for one over
// "VideoOutputChannel", applies its settings to the player and makes the player's render
// context in the window's scene graph, where VideoOutput items show its picture. The player's
// release releases the output with it.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace platform::video {

class Player;
class RenderContext;

class VideoController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the video player's state")
  Q_PROPERTY(platform::video::Player* player READ player CONSTANT)
  Q_PROPERTY(bool attached READ attached NOTIFY attachedChanged)
public:
  struct Configuration {
    std::optional<int> width;   // none: the picture follows the item it is shown in
    std::optional<int> height;
    bool hardwareAcceleration = true;
  };

  // Starts attaching at once; the player's open waits for it. Owned by the player.
  explicit VideoController(Player* player, Configuration configuration);
  explicit VideoController(Player* player) : VideoController(player, Configuration{}) {}
  ~VideoController() override;

  [[nodiscard]] Player* player() const { return m_player; }
  [[nodiscard]] bool attached() const { return m_attached; }
  // Null until attached, and again after the release.
  [[nodiscard]] std::shared_ptr<RenderContext> renderContext() const { return m_attached ? m_render : nullptr; }

Q_SIGNALS:
  void attachedChanged();

private:
  friend class Player;
  QCoro::Task<> attach();
  QCoro::Task<> attachSteps();
  // The player's release: the surface goes back to the host, the render context is freed.
  void releaseOutput();

  Player* m_player;
  Configuration m_configuration;
  std::shared_ptr<RenderContext> m_render;
  std::optional<qint64> m_outputId;
  bool m_attached = false;
  bool m_released = false;
};

}  // namespace platform::video
