// The start screen's state (`_SplashFuturePageState`): four seconds of animation, then the home
// screen with the stored student reloaded, or the login screen.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>

#include "core/services/student_service.h"

class SplashFuturePageState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // Chosen when the page is built (first show, language change), not followed live.
  Q_PROPERTY(QUrl animationSource READ animationSource NOTIFY built)
  Q_PROPERTY(QSizeF animationSize READ animationSize NOTIFY built)
  Q_PROPERTY(QSizeF naturalSize READ naturalSize NOTIFY built)
public:
  static constexpr std::chrono::milliseconds kWait{4000};

  explicit SplashFuturePageState(QObject* parent = nullptr);

  StudentService studentService;

  // The page is shown for the first time: starts _navigateToNextPage, not waited for.
  Q_INVOKABLE void initState();
  // A build of the page: reads the theme's dark-mode flag once and picks the animation.
  Q_INVOKABLE void build();

  [[nodiscard]] QUrl animationSource() const { return m_source; }
  [[nodiscard]] QSizeF animationSize() const { return m_size; }
  // The chosen animation's own canvas size.
  [[nodiscard]] QSizeF naturalSize() const { return m_natural; }

  // Tests shorten the wait; zero restores kWait.
  static void setWaitForTesting(std::chrono::milliseconds wait);

Q_SIGNALS:
  void built();

private:
  QCoro::Task<> _navigateToNextPage();

  QUrl m_source;
  QSizeF m_size;
  QSizeF m_natural;
};
