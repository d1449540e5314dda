// Screen placeholder: an empty page on the theme's background until the screen is built.
import QtQuick
import Brenvale.Kit

ThemedPage {
    objectName: "SettingsPage"
    Accessible.name: "SettingsPage"
}
