// The settings screen: the profile entry, the notifications switch, the dark-mode switch and the
// language entry with its dialog. SettingsPageState keeps the two settings of this screen and
// does what the controls ask; this file only lays them out.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brenvale.Kit
import Brenvale.App

ThemedPage {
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

    Dialog {
        id: languageDialog
        objectName: "languageDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        title: qsTr("select_language")
        // Built anew each time it opens, with the selection of that moment.
        onAboutToShow: {
            contentItem.active = false
            contentItem.active = true
        }
        onOpened: if (contentItem.item) contentItem.item.focusSelected() // qmllint disable type property signal
        // The keyboard goes on where it left the list.
        onClosed: selectLanguage.forceActiveFocus(Qt.PopupFocusReason)

        header: Label {
            objectName: "languageDialogTitle"
            Accessible.name: text
            // The dialog lies in the window's overlay, outside the mirrored shell.
            LayoutMirroring.enabled: Translations.rightToLeft
            horizontalAlignment: Text.AlignLeft
            padding: 24
            bottomPadding: 8
            text: languageDialog.title
            color: Theme.bodySmall.color
            font: Theme.bodySmall.font
        }
        contentItem: Loader {
            objectName: "languageChoices"
            active: false
            LayoutMirroring.enabled: Translations.rightToLeft
            LayoutMirroring.childrenInherit: true
            sourceComponent: languageChoices
        }
    }

    Component {
        id: languageChoices
        Column {
            // The entry texts are fixed words, not translations.
            function focusSelected() {
                (english.checked ? english : arabic).forceActiveFocus(Qt.TabFocusReason)
            }
            LanguageChoice {
                id: english
                objectName: "languageChoice_en"
                text: "English"
                value: "en"
            }
            LanguageChoice {
                id: arabic
                objectName: "languageChoice_ar"
                text: "العربية"
                value: "ar"
            }
        }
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
        font.pixelSize: settings.headingFontSize // qmllint disable unqualified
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
        color: page.iconColor // qmllint disable unqualified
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

    // One radio entry of the language dialog: choosing another language changes it and closes
    // the dialog; the entry already selected stays as it is.
    component LanguageChoice: RadioButton {
        id: choice
        property string value
        width: 240
        Accessible.name: text
        checked: settings.selectedLanguage === value // qmllint disable unqualified
        font: Theme.titleMedium.font
        Keys.onReturnPressed: if (!checked) { toggle(); toggled() }
        Keys.onEnterPressed: if (!checked) { toggle(); toggled() }
        onToggled: {
            if (!checked) return
            settings._changeLanguage(value) // qmllint disable unqualified
            languageDialog.close()
        }
        contentItem: Label {
            Accessible.ignored: true
            leftPadding: choice.indicator && !choice.mirrored ? choice.indicator.width + choice.spacing : 0
            rightPadding: choice.indicator && choice.mirrored ? choice.indicator.width + choice.spacing : 0
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            text: choice.text
            color: Theme.titleMedium.color
            font: choice.font
        }
    }
}
