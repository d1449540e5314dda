// The home screen's side drawer: a greeting, the notification card and the profile, settings and
// sign-out entries. It keeps no state; its content is built each time it opens, and only the
// card's title follows the count while it stays open.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt.labs.lottieqt
import Brenvale.Kit
import Brenvale.App

Drawer {
    id: drawer
    objectName: "schoolDrawer"

    // The home state's student and count.
    property var studentId
    property string studentName
    property string personalId
    property int notificationCount
    property url notificationAnimation

    width: Sizing.shortUnit * 75
    // The whole height of the window (the overlay it is shown in).
    height: parent ? parent.height : 0
    edge: Translations.rightToLeft ? Qt.RightEdge : Qt.LeftEdge
    background: Rectangle {
        objectName: "drawerBackground"
        color: "white"
    }

    SchoolDrawerActions {
        id: actions
    }

    // One entry: a slightly raised white card with the icon, the title in black and a forward
    // arrow; a tap on the row runs action.
    function buildMenuItem(parentItem, iconColor, icon, action, title) {
        return menuItemComponent.createObject(parentItem, {
            iconColor: iconColor, icon: icon, action: action, title: title
        })
    }

    onAboutToShow: {
        contentLoader.active = false
        contentLoader.active = true
    }

    Loader {
        id: contentLoader
        objectName: "drawerContentLoader"
        anchors.fill: parent
        active: false
        sourceComponent: contentComponent
    }

    Component {
        id: contentComponent

        Flickable {
            id: content
            objectName: "drawerContent"
            // The drawer lies in the window's overlay, outside the mirrored shell.
            LayoutMirroring.enabled: Translations.rightToLeft
            LayoutMirroring.childrenInherit: true
            contentHeight: column.implicitHeight
            clip: true
            // The count as it was when this content was built.
            property int builtCount
            Component.onCompleted: builtCount = drawer.notificationCount

            ColumnLayout {
                id: column
                width: parent.width
                spacing: 4

                Rectangle {
                    objectName: "drawerHeader"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 180
                    color: Theme.primary

                    Rectangle {
                        objectName: "drawerAvatar"
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.top: parent.top
                        anchors.topMargin: 24
                        width: 72
                        height: 72
                        radius: width / 2
                        color: Theme.onPrimary
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: "person"
                            size: 48
                            color: Theme.primary
                        }
                    }
                    Label {
                        objectName: "drawerGreeting"
                        Accessible.name: text
                        anchors.left: parent.left
                        anchors.bottom: parent.bottom
                        anchors.margins: 16
                        text: qsTr("welcome") + ", " + drawer.studentName + "!"
                        color: Theme.onPrimary
                        font: Theme.titleSmall.font
                    }
                }

                Pane {
                    id: card
                    objectName: "notificationCard"
                    Accessible.name: cardTitle.text
                    Accessible.role: Accessible.Button
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    Material.elevation: 2
                    padding: 8
                    background: Rectangle {
                        color: "white"
                        radius: 4
                        border.color: "#1f000000"
                    }

                    ItemDelegate {
                        objectName: "notificationCardTap"
                        Accessible.name: cardTitle.text
                        width: parent.width
                        padding: 0
                        onClicked: actions.openMessages(drawer.studentId)
                        contentItem: RowLayout {
                            spacing: 8
                            LottieAnimation {
                                objectName: "drawerNotificationAnimation"
                                Layout.preferredWidth: Sizing.shortUnit * 20
                                Layout.preferredHeight: Sizing.shortUnit * 20
                                source: drawer.notificationAnimation
                                loops: LottieAnimation.Infinite
                                autoPlay: true
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    id: cardTitle
                                    objectName: "notificationCardTitle"
                                    Accessible.name: text
                                    Layout.fillWidth: true
                                    wrapMode: Text.WordWrap
                                    text: Translations.fill(qsTr("new_notification"), { count: String(drawer.notificationCount) })
                                    color: "black"
                                    font: Theme.bodySmall.font
                                }
                                Label {
                                    objectName: "notificationCardSubtitle"
                                    Accessible.name: text
                                    Layout.fillWidth: true
                                    wrapMode: Text.WordWrap
                                    text: Translations.fill(qsTr("new_messages"), { count: String(content.builtCount) })
                                    color: "#616161"
                                    font.family: Theme.bodySmall.font.family
                                    font.pixelSize: 13
                                }
                            }
                            MaterialIcon {
                                name: "arrow_forward"
                                color: "#616161"
                            }
                        }
                    }
                }

                Column {
                    id: entries
                    objectName: "drawerEntries"
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    spacing: 4
                    Component.onCompleted: {
                        drawer.buildMenuItem(entries, Theme.primary, "person", function () { actions.openProfile() }, qsTr("profile"))
                        drawer.buildMenuItem(entries, Theme.primary, "settings", function () { actions.openSettings() }, qsTr("settings"))
                        dividerComponent.createObject(entries)
                        drawer.buildMenuItem(entries, Theme.error, "logout", function () { actions.signOut(drawer.personalId) }, qsTr("logout"))
                    }
                }
            }
        }
    }

    Component {
        id: dividerComponent
        Rectangle {
            objectName: "drawerDivider"
            width: parent ? parent.width : 0
            height: 1
            color: "#1f000000"
        }
    }

    Component {
        id: menuItemComponent

        Pane {
            id: entry
            objectName: "drawerEntry_" + icon
            Accessible.name: title
            Accessible.role: Accessible.Button
            property color iconColor
            property string icon
            property var action
            property string title
            width: parent ? parent.width : 0
            padding: 0
            Material.elevation: 1
            background: Rectangle {
                color: "white"
                radius: 4
                border.color: "#14000000"
            }

            ItemDelegate {
                objectName: "drawerEntryRow_" + entry.icon
                Accessible.name: entry.title
                width: parent.width
                onClicked: entry.action()
                contentItem: RowLayout {
                    spacing: 16
                    MaterialIcon { name: entry.icon; color: entry.iconColor }
                    Label {
                        objectName: "drawerEntryTitle_" + entry.icon
                        Layout.fillWidth: true
                        text: entry.title
                        color: "black"
                        font: Theme.bodySmall.font
                    }
                    MaterialIcon {
                        name: "arrow_forward"
                        color: "#616161"
                    }
                }
            }
        }
    }
}
