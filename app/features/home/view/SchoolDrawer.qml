// The home screen's side drawer: a greeting, the notification card and the profile, settings and
// sign-out entries. It keeps no state; its content is built each time it opens, and only the
// card's title follows the count while it stays open. It lies inside the home frame, at the
// start edge: hidden with the frame when a page is pushed, still open when the frame shows again.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brenvale.Kit
import Brenvale.App

Item {
    id: drawer
    objectName: "schoolDrawer"

    // The home state's student and count; the home state opens the messages of its student.
    property string studentName
    property string personalId
    property int notificationCount
    property url notificationAnimation
    // Whether it may open now: its frame is the page on top.
    property bool canOpen: true

    // 0 closed, 1 open; follows a drag of the start edge while it lasts.
    property real position: 0
    readonly property bool shown: position > 0
    readonly property real panelWidth: Sizing.shortUnit * 75
    readonly property bool mirrored: LayoutMirroring.enabled
    // The drawer had the keyboard focus when it closed (the menu button takes it back).
    signal closed(bool hadFocus)
    // The notification card's tap: the messages of the student.
    signal messagesRequested()

    function open() {
        if (!canOpen) return
        if (!shown) rebuild()
        slide.to = 1
        slide.restart()
        panel.forceActiveFocus(Qt.OtherFocusReason)
    }
    function close() {
        if (!shown) return
        slide.to = 0
        slide.restart()
    }
    // A new frame: closed, without sliding.
    function closeAtOnce() {
        slide.stop()
        position = 0
    }
    // The content as it is each time the drawer opens: from its top, with the count of now.
    function rebuild() {
        content.contentY = 0
        content.builtCount = notificationCount
    }

    NumberAnimation {
        id: slide
        target: drawer
        property: "position"
        duration: 200
        easing.type: Easing.OutCubic
        onFinished: if (drawer.position === 0) drawer.closed(panel.activeFocus)
    }

    // A drag from the start edge opens it, only while its frame is on top.
    Item {
        objectName: "drawerEdge"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 20
        enabled: drawer.canOpen && !drawer.shown

        DragHandler {
            id: edgeDrag
            target: null
            yAxis.enabled: false
            onActiveChanged: {
                if (active) {
                    slide.stop()
                    drawer.rebuild()
                } else if (drawer.position > 0.3) {
                    drawer.open()
                } else {
                    drawer.close()
                }
            }
            onActiveTranslationChanged: {
                if (!active) return
                const along = drawer.mirrored ? -activeTranslation.x : activeTranslation.x
                drawer.position = Math.max(0, Math.min(1, along / drawer.panelWidth))
            }
        }
    }

    Rectangle {
        objectName: "drawerScrim"
        anchors.fill: parent
        visible: drawer.shown
        color: Qt.rgba(0, 0, 0, 0.5 * drawer.position)
        MouseArea {
            objectName: "drawerScrimArea"
            anchors.fill: parent
            Accessible.name: KitTexts.closeMenu
            Accessible.role: Accessible.Button
            onClicked: drawer.close()
        }
    }

    FocusScope {
        id: panel
        objectName: "drawerPanel"
        visible: drawer.shown
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: -width * (1 - drawer.position)
        width: drawer.panelWidth
        // White in both themes: the light theme's text colours inside.
        Material.theme: Material.Light
        Keys.onEscapePressed: drawer.close()

        Rectangle {
            objectName: "drawerBackground"
            anchors.fill: parent
            color: "white"
        }
        // Presses inside the panel stay inside.
        MouseArea {
            anchors.fill: parent
        }

        Flickable {
            id: content
            objectName: "drawerContent"
            anchors.fill: parent
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // The count as it was when the drawer opened.
            property int builtCount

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

                Tappable {
                    id: card
                    objectName: "notificationCard"
                    // The title follows the count; the subtitle keeps the count of the opening.
                    readonly property string title:
                        Translations.fill(qsTr("new_notification"), { count: String(drawer.notificationCount) })
                    readonly property string subtitle:
                        Translations.fill(qsTr("new_messages"), { count: String(content.builtCount) })
                    text: title
                    Accessible.description: subtitle
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    focus: true
                    radius: 4
                    padding: 8
                    ringColor: Theme.primary
                    onClicked: drawer.messagesRequested()
                    background: RaisedCard {
                        objectName: "notificationCardBackground"
                        elevation: 2
                    }
                    contentItem: RowLayout {
                        objectName: "notificationCardTap"
                        spacing: 8
                        LoopingAnimation {
                            objectName: "drawerNotificationAnimation"
                            Layout.preferredWidth: Sizing.shortUnit * 20
                            Layout.preferredHeight: Sizing.shortUnit * 20
                            source: drawer.notificationAnimation
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                objectName: "notificationCardTitle"
                                Accessible.name: text
                                Layout.fillWidth: true
                                wrapMode: Text.WordWrap
                                text: card.title
                                color: "black"
                                font: Theme.bodySmall.font
                            }
                            Label {
                                objectName: "notificationCardSubtitle"
                                Accessible.name: text
                                Layout.fillWidth: true
                                wrapMode: Text.WordWrap
                                text: card.subtitle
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

                MenuEntry {
                    iconColor: Theme.primary
                    iconName: "person"
                    title: qsTr("profile")
                    onClicked: actions.openProfile()
                }
                MenuEntry {
                    iconColor: Theme.primary
                    iconName: "settings"
                    title: qsTr("settings")
                    onClicked: actions.openSettings()
                }
                Rectangle {
                    objectName: "drawerDivider"
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    Layout.preferredHeight: 1
                    color: "#1f000000"
                }
                MenuEntry {
                    iconColor: Theme.error
                    iconName: "logout"
                    title: qsTr("logout")
                    onClicked: actions.signOut(drawer.personalId)
                }
            }
        }
    }

    SchoolDrawerActions {
        id: actions
    }

    // One entry: a slightly raised white card holding the icon in iconColor, the title in black
    // and a forward arrow; a tap on the row runs its action.
    component MenuEntry: Tappable {
        id: entry
        required property color iconColor
        required property string iconName
        required property string title
        objectName: "drawerEntry_" + iconName
        text: title
        Layout.fillWidth: true
        Layout.leftMargin: 8
        Layout.rightMargin: 8
        implicitHeight: 56
        radius: 4
        ringColor: Theme.primary
        background: RaisedCard {
            objectName: entry.objectName + "_card"
            elevation: 2
        }
        contentItem: RowLayout {
            objectName: "drawerEntryRow_" + entry.iconName
            spacing: 16
            Item { Layout.preferredWidth: 0 }
            MaterialIcon { name: entry.iconName; color: entry.iconColor }
            Label {
                objectName: "drawerEntryTitle_" + entry.iconName
                Layout.fillWidth: true
                text: entry.title
                color: "black"
                font: Theme.bodySmall.font
            }
            MaterialIcon {
                name: "arrow_forward"
                color: "#616161"
            }
            Item { Layout.preferredWidth: 0 }
        }
    }
}
