// The engine's view: one QQuickWindow, hidden until the host shows it.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QQuickWindow;

namespace engine {

class View : public QObject {
public:
  View(int width, int height);
  ~View() override;

  QQuickWindow* window() const { return m_window.get(); }

  // Draws a new frame: an exposed window renders and swaps as usual; a hidden one is rendered
  // offscreen, because Qt renders nothing for a window that is not exposed. Runs in the event
  // loop; repeated requests before it runs draw one frame.
  void forceRedraw();
  // Called after every frame the view has drawn.
  void setFrameObserver(std::function<void()> observer) { m_frameObserver = std::move(observer); }

  void makeTopLevel(const char* title, int x, int y);
  void show();

private:
  void drawRequested();
  void frameDrawn();

  std::unique_ptr<QQuickWindow> m_window;
  std::function<void()> m_frameObserver;
  bool m_redrawPending = false;
};

}  // namespace engine
