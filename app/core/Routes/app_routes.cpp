/*
 * The app's navigation table: each route pairs a path with a QML page under kModuleRoot and a
 * transition. The table is built once, on the first call, and kept for the run.
 */
#include "app_routes.h"

const QString AppRoutes::kModuleRoot = QStringLiteral("qrc:/qt/qml/Brenvale/App/");

const QList<kit::Navigator::Route>& AppRoutes::routes() {
  // A function-local static, so the lambda runs once, on the first call, and the language makes
  // that first initialisation thread-safe.
  static const QList<kit::Navigator::Route> table = [] {
    // Joins a file to the module root; for example "features/home/view/HomePage.qml" becomes
    // "qrc:/qt/qml/Brenvale/App/features/home/view/HomePage.qml".
    auto page = [](const char* file) { return QUrl(kModuleRoot + QString::fromLatin1(file)); };
    // "/" and "/quizCategoryView" show the same start screen.
    return QList<kit::Navigator::Route>{
        {QStringLiteral("/"), page("features/view/SplashFuturePage.qml"), kit::Navigator::Fade},
        {QStringLiteral("/homePageView"), page("features/home/view/HomePage.qml"), kit::Navigator::SlideDown},
        {QStringLiteral("/loginView"), page("features/auth/view/LoginPage.qml"), kit::Navigator::Fade},
        {QStringLiteral("/profileView"), page("features/profile/view/ProfileView.qml"), kit::Navigator::Fade},
        {QStringLiteral("/settingsView"), page("features/home/view/SettingsPage.qml"), kit::Navigator::Fade},
        {QStringLiteral("/quizCategoryView"), page("features/view/SplashFuturePage.qml"), kit::Navigator::Fade},
    };
  }();
  return table;
}
