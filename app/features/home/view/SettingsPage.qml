// The settings screen: the profile entry, the notifications switch, the dark-mode switch and the
// language entry with its dialog. SettingsPageState keeps the two settings of this screen and
// does what the controls ask; this file only lays them out.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brenvale.Kit
import Brenvale.App

Page {
    id: page
    objectName: "SettingsPage"
    Accessible.name: qsTr("settings")

    SettingsPageState {
        id: settings
    }

    // List icons: the toolkit's default colour for a list row's icon in each theme.
    readonly property color iconColor: Theme.dark ? "white" : "#73000000"

    // Shown on top: the keyboard starts here, the first Tab reaches the back arrow.
    StackView.onActivated: forceActiveFocus()

    function _showLanguageDialog() {
        languageDialog.open()
    }

    header: ToolBar {
        objectName: "settingsAppBar"
        Accessible.name: qsTr("settings")
        background: Rectangle {
            objectName: "settingsAppBarBackground"
            implicitHeight: 56
            color: Theme.secondary
        }
        RowLayout {
            anchors.fill: parent
            spacing: 0
            ToolButton {
                objectName: "backButton"
                Accessible.name: "Back"
                focusPolicy: Qt.StrongFocus
                contentItem: MaterialIcon { name: "arrow_back"; color: "white" }
                onClicked: Navigator.back()
            }
            Label {
                objectName: "settingsTitle"
                Accessible.name: text
                Layout.fillWidth: true
                Layout.leftMargin: 16
                horizontalAlignment: Text.AlignLeft
                text: qsTr("settings")
                color: Theme.appBarTitleColor
                font.family: Theme.appBarTitleFamily
                font.pixelSize: 20
                elide: Text.ElideRight
            }
        }
    }

    Flickable {
        id: scroll
        objectName: "settingsList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: entries.implicitHeight + 2 * settings.listInset
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: entries
            objectName: "settingsEntries"
            x: settings.listInset
            y: settings.listInset
            width: scroll.width - 2 * settings.listInset

            Heading {
                objectName: "profileSettingsHeading"
                text: qsTr("profile_settings")
            }
            Tappable {
                id: editProfile
                objectName: "editProfileEntry"
                width: parent.width
                implicitHeight: 56
                text: qsTr("edit_profile")
                onClicked: settings.openProfile()
                contentItem: RowLayout {
                    spacing: 0
                    EntryIcon { name: "person" }
                    EntryTitle {
                        objectName: "editProfileTitle"
                        text: editProfile.text
                    }
                }
            }
            Divider {}

            Heading {
                objectName: "notificationSettingsHeading"
                text: qsTr("notification_settings")
            }
            SwitchEntry {
                objectName: "notificationsSwitch"
                iconName: "notifications"
                text: qsTr("notifications")
                checked: settings.notificationsEnabled
                onToggled: settings.setNotifications(checked)
            }
            Divider {}

            Heading {
                objectName: "darkModeHeading"
                text: qsTr("dark_mode")
                // The display-small style with the same size and weight as the other headings.
                color: Theme.displaySmall.color
                font.family: Theme.displaySmall.font.family
            }
            SwitchEntry {
                objectName: "darkModeSwitch"
                iconName: "brightness_6"
                text: qsTr("dark_mode")
                checked: settings.isDarkMode
                onToggled: settings.setDarkMode(checked)
            }
            Divider {}

            Heading {
                objectName: "languageSettingsHeading"
                text: qsTr("language_settings")
            }
            Tappable {
                id: selectLanguage
                objectName: "selectLanguageEntry"
                width: parent.width
                implicitHeight: Math.max(72, contentItem.implicitHeight + 16)
                text: qsTr("select_language")
                Accessible.description: settings.selectedLanguageName
                onClicked: page._showLanguageDialog()
                contentItem: RowLayout {
                    spacing: 0
                    EntryIcon { name: "language" }
                    Column {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        EntryTitle {
                            objectName: "selectLanguageTitle"
                            renderType: Text.NativeRendering
                            width: parent.width
                            text: selectLanguage.text
                            font.pixelSize: settings.selectLanguageFontSize
                        }
                        Label {
                            objectName: "selectedLanguageSubtitle"
                            Accessible.name: text
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: settings.selectedLanguageName
                            color: "grey"
                            font: Theme.bodySmall.font
                        }
                    }
                }
            }
        }
    }

    LanguageDialog {
        id: languageDialog
        pageState: settings
        // The keyboard goes on where it left the list.
        onClosed: selectLanguage.forceActiveFocus(Qt.PopupFocusReason)
    }

    // ---- the parts of the list

    component Heading: Label {
        Accessible.name: text
        // Large glyphs with overlapping contours (Arabic dots) need the font's own rasteriser.
        renderType: Text.NativeRendering
        Accessible.role: Accessible.Heading
        width: parent ? parent.width : 0
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        color: Theme.bodySmall.color
        font.family: Theme.bodySmall.font.family
        font.pixelSize: settings.headingFontSize
        font.weight: 700
    }

    component Divider: Rectangle {
        objectName: "settingsDivider"
        width: parent ? parent.width : 0
        height: 1
        color: Theme.dark ? "#1fffffff" : "#1f000000"
    }

    component EntryIcon: MaterialIcon {
        Layout.leftMargin: 16
        Layout.rightMargin: 32
        Layout.alignment: Qt.AlignVCenter
        color: page.iconColor
    }

    component EntryTitle: Label {
        Accessible.ignored: true
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        color: Theme.bodySmall.color
        // Field by field, so that a row can give its own size.
        font.family: Theme.bodySmall.font.family
        font.pixelSize: Theme.bodySmall.font.pixelSize
        font.weight: Theme.bodySmall.font.weight
    }

    // A row with an icon and a title whose switch shows `checked`; a click anywhere on the row,
    // space or Enter turns it.
    component SwitchEntry: SwitchDelegate {
        id: entry
        property string iconName
        width: parent ? parent.width : 0
        implicitHeight: 56
        leftPadding: mirrored ? 16 : 0
        rightPadding: mirrored ? 0 : 16
        // A list row, yet one of the screen's controls: in the Tab order like the others.
        focusPolicy: Qt.StrongFocus
        Accessible.name: text
        Keys.onReturnPressed: { toggle(); toggled() }
        Keys.onEnterPressed: { toggle(); toggled() }
        contentItem: RowLayout {
            spacing: 0
            EntryIcon { name: entry.iconName }
            EntryTitle {
                objectName: entry.objectName + "_title"
                text: entry.text
            }
            // Room for the switch.
            Item { Layout.preferredWidth: entry.indicator ? entry.indicator.width + entry.spacing : 0 }
        }
    }
}
