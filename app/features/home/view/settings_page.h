// `SettingsPage`'s state (`_SettingsPageState`): the notifications switch and the selected
// language that this screen keeps in the preferences, the dark-mode flag of the theme
// controller, and the sizes that follow the desktop-window rule. SettingsPage.qml lays it out.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class MyLocalController;
class ThemeController;

class SettingsPageState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled NOTIFY stateChanged)
  Q_PROPERTY(QString selectedLanguage READ selectedLanguage NOTIFY stateChanged)
  // The language entry's subtitle: the selected language's own name.
  Q_PROPERTY(QString selectedLanguageName READ selectedLanguageName NOTIFY stateChanged)
  Q_PROPERTY(bool isDarkMode READ isDarkMode NOTIFY isDarkModeChanged)
  Q_PROPERTY(bool isDesktop READ isDesktop NOTIFY sizesChanged)
  Q_PROPERTY(qreal listInset READ listInset NOTIFY sizesChanged)
  Q_PROPERTY(qreal headingFontSize READ headingFontSize NOTIFY sizesChanged)
  Q_PROPERTY(qreal selectLanguageFontSize READ selectLanguageFontSize NOTIFY sizesChanged)
public:
  explicit SettingsPageState(QObject* parent = nullptr);
  ~SettingsPageState() override;

  [[nodiscard]] bool notificationsEnabled() const { return m_fields->notificationsEnabled; }
  [[nodiscard]] QString selectedLanguage() const { return m_fields->selectedLanguage; }
  [[nodiscard]] QString selectedLanguageName() const;
  [[nodiscard]] bool isDarkMode() const;

  // The desktop-window rule for the window the screen is shown in, and what follows it.
  [[nodiscard]] bool isDesktop() const;
  [[nodiscard]] qreal listInset() const;
  [[nodiscard]] qreal headingFontSize() const;
  [[nodiscard]] qreal selectLanguageFontSize() const;

  // Reads both settings from the preferences in one state update (absent: on, "en").
  QCoro::Task<> _loadSettings();
  // Stores "notificationsEnabled", then "selectedLanguage", each write awaited, then makes the
  // selected language the interface language. A failing write ends the save there.
  QCoro::Task<> _saveSettings();
  // The language dialog's choice: the selection changes at once, the save follows.
  Q_INVOKABLE void _changeLanguage(const QString& languageCode);
  // The notifications switch: the new value, a permission request whose outcome is ignored,
  // then a save.
  Q_INVOKABLE void setNotifications(bool value);
  // The dark-mode switch: the theme controller stores the flag and switches the theme.
  Q_INVOKABLE void setDarkMode(bool value);
  // The edit-profile entry: the profile screen on top of this one.
  Q_INVOKABLE void openProfile();

  // QQmlParserStatus: the page is complete, so it is about to be shown for the first time.
  void classBegin() override {}
  void componentComplete() override;

Q_SIGNALS:
  void stateChanged();
  void isDarkModeChanged();
  void sizesChanged();

private:
  // What this screen owns; a save still running when the screen is gone keeps it.
  struct Fields {
    bool notificationsEnabled = false;
    QString selectedLanguage = QStringLiteral("en");
  };
  std::shared_ptr<Fields> m_fields;
  QPointer<MyLocalController> localeController;
  QPointer<ThemeController> themeController;
};
