// The home screen: app bar (drawer menu, notification bell, language menu) over the body, which
// follows the data load; the content greets the student and shows the subjects of the class in
// a pull-down-to-refresh list. Every build of the state starts the frame afresh: an open drawer
// closes and the body follows the data load from its loading look. The drawer belongs to the
// frame: it hides with the page under a pushed page and is still open when the student comes back.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brenvale.Kit
import Brenvale.App

Page {
    id: page
    objectName: "HomePage"
    Accessible.name: qsTr("brenvale_school")

    // Only the frame of the page on top may open its drawer.
    readonly property bool onTop: StackView.status === StackView.Active

    HomePageState {
        id: homeState
    }

    Connections {
        target: homeState
        function onBuilt() { frame.rebuild() }
    }

    Item {
        id: frame
        objectName: "homeFrame"
        anchors.fill: parent

        function rebuild() {
            drawer.closeAtOnce()
            languageMenu.close()
        }

        Item {
            // Behind the open drawer nothing takes input or keyboard focus.
            objectName: "homeMain"
            anchors.fill: parent
            enabled: !drawer.shown

            ToolBar {
                id: appBar
                objectName: "homeAppBar"
                width: parent.width

                RowLayout {
                    anchors.fill: parent
                    spacing: 0

                    ToolButton {
                        id: menuButton
                        objectName: "menuButton"
                        Accessible.name: KitTexts.openMenu
                        Layout.fillHeight: true
                        contentItem: MaterialIcon {
                            name: "menu"
                            color: Theme.appBarTitleColor
                        }
                        onClicked: drawer.open()
                    }
                    Item { Layout.fillWidth: true }

                    Tappable {
                        id: bell
                        objectName: "notificationBell"
                        text: qsTr("notifications")
                        Accessible.description: badge.visible ? badgeText.text : ""
                        Layout.preferredWidth: Sizing.shortUnit * 20
                        Layout.fillHeight: true
                        onClicked: homeState.openMessages()

                        LoopingAnimation {
                            id: bellAnimation
                            objectName: "bellAnimation"
                            // As large as the area allows, the drawing scaled to fit.
                            anchors.fill: parent
                            source: homeState.asset("assets/icons/notification.json")
                        }
                        Rectangle {
                            id: badge
                            objectName: "notificationBadge"
                            z: 3
                            Accessible.name: badgeText.text
                            visible: homeState.notificationCount > 0
                            color: "red"
                            radius: height / 2
                            height: 20
                            width: Math.max(height, badgeText.implicitWidth + 10)
                            // At the drawn bell's upper right edge.
                            readonly property real drawnWidth: bellAnimation.naturalSize.width * bellAnimation.drawnScale
                            readonly property real drawnHeight: bellAnimation.naturalSize.height * bellAnimation.drawnScale
                            x: Math.min(bell.width - width, (bell.width + drawnWidth) / 2 - width * 2 / 3)
                            y: Math.max(0, (bell.height - drawnHeight) / 2)
                            Text {
                                id: badgeText
                                objectName: "notificationBadgeText"
                                anchors.centerIn: parent
                                text: String(homeState.notificationCount)
                                color: "white"
                                font.pixelSize: 12
                                font.bold: true
                            }
                        }
                    }

                    ToolButton {
                        objectName: "languageMenuButton"
                        Accessible.name: qsTr("select_language")
                        Layout.fillHeight: true
                        contentItem: MaterialIcon {
                            name: "more_vert"
                            color: Theme.appBarTitleColor
                        }
                        onClicked: languageMenu.open()

                        Menu {
                            id: languageMenu
                            objectName: "languageMenu"
                            y: parent.height
                            // Fixed words, the same in both languages.
                            MenuItem {
                                objectName: "language_en"
                                Accessible.name: text
                                text: "english"
                                onTriggered: homeState._changeLanguage("en")
                            }
                            MenuItem {
                                objectName: "language_ar"
                                Accessible.name: text
                                text: "arabic"
                                onTriggered: homeState._changeLanguage("ar")
                            }
                        }
                    }
                }
            }

            Item {
                id: body
                objectName: "homeBody"
                anchors.top: appBar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom

                BusyIndicator {
                    objectName: "bodyLoading"
                    Accessible.name: "loading"
                    anchors.centerIn: parent
                    visible: !homeState.body.failed && !homeState.body.finished
                    running: visible
                }
                Label {
                    objectName: "bodyError"
                    Accessible.name: text
                    anchors.centerIn: parent
                    visible: homeState.body.failed
                    text: qsTr("error")
                    color: Theme.onBackground
                    font: Theme.bodyMedium.font
                }
                RefreshList {
                    objectName: "homeContent"
                    // The list only while the load has given the content.
                    anchors.fill: parent
                    visible: homeState.body.finished
                    control: homeState.listRefreshControl

                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 8

                        Label {
                            objectName: "schoolTitle"
                            Accessible.name: text
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: qsTr("brenvale_school")
                            color: Theme.onBackground
                            font: Theme.titleMedium.font
                        }
                        Label {
                            objectName: "welcomeText"
                            Accessible.name: text
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            // The content goes with the next build; until then data may be empty.
                            text: qsTr("welcome") + " : " + (homeState.body.finished ? homeState.body.data.name : "")
                            color: Theme.onBackground
                            font: Theme.bodyMedium.font
                        }
                        Label {
                            objectName: "chooseSubject"
                            Accessible.name: text
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: qsTr("choose_subject")
                            color: Theme.onBackground
                            font: Theme.bodySmall.font
                        }
                        SubjectsArea {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            request: homeState.subjects
                            loadingSource: homeState.asset("assets/icons/loading2.json")
                            emptySource: homeState.asset("assets/icons/empty.json")
                            onSubjectTapped: index => homeState.openSubject(index)
                        }
                    }
                }
            }
        }

        SchoolDrawer {
            id: drawer
            anchors.fill: parent
            canOpen: page.onTop
            studentName: homeState.studentName
            personalId: homeState.personalId
            notificationCount: homeState.notificationCount
            notificationAnimation: homeState.asset("assets/icons/notification.json")
            onClosed: hadFocus => { if (hadFocus) menuButton.forceActiveFocus(Qt.OtherFocusReason) }
            onMessagesRequested: homeState.openMessages()
        }
    }
}
