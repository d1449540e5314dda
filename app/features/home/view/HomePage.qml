// The home screen: app bar (drawer menu, notification bell, language menu) over the body, which
// follows the data load; the content greets the student and shows the subjects of the class in
// a pull-down-to-refresh list. Every build of the state makes a new frame (an open drawer closes).
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt.labs.lottieqt
import Brenvale.Kit
import Brenvale.App

Page {
    id: page
    objectName: "HomePage"
    Accessible.name: "HomePage"

    readonly property alias state: homeState
    HomePageState {
        id: homeState
    }

    // One frame per build: a new model array makes the repeater replace its frame.
    Repeater {
        objectName: "frameRepeater"
        model: [homeState.buildCount]
        delegate: frameComponent
    }

    Component {
        id: frameComponent

        Item {
            id: frame
            objectName: "homeFrame"
            width: page.availableWidth
            height: page.availableHeight

            ToolBar {
                id: appBar
                objectName: "homeAppBar"
                Accessible.name: "homeAppBar"
                width: parent.width
                Material.elevation: Theme.appBarElevation
                background: Rectangle {
                    objectName: "homeAppBarBackground"
                    color: Theme.appBarBackground
                }

                RowLayout {
                    anchors.fill: parent
                    spacing: 0

                    ToolButton {
                        objectName: "menuButton"
                        Accessible.name: "menu"
                        contentItem: MaterialIcon {
                            name: "menu"
                            color: Theme.appBarTitleColor
                        }
                        onClicked: drawer.open()
                    }
                    Item { Layout.fillWidth: true }

                    Item {
                        id: bell
                        objectName: "notificationBell"
                        Accessible.name: "notifications"
                        Accessible.role: Accessible.Button
                        Layout.preferredWidth: Sizing.shortUnit * 20
                        Layout.fillHeight: true

                        LottieAnimation {
                            id: bellAnimation
                            objectName: "bellAnimation"
                            // A square animation, as large as the bar allows.
                            width: Math.min(bell.width, bell.height - 8)
                            height: width
                            anchors.centerIn: parent
                            source: homeState.asset("assets/icons/notification.json")
                            loops: LottieAnimation.Infinite
                            autoPlay: true
                        }
                        Rectangle {
                            objectName: "notificationBadge"
                            z: 1
                            Accessible.name: badgeText.text
                            visible: homeState.notificationCount > 0
                            color: "red"
                            radius: height / 2
                            height: 20
                            width: Math.max(height, badgeText.implicitWidth + 10)
                            // At the drawn bell's upper right edge.
                            y: 4
                            x: (bell.width + bellAnimation.width) / 2 - width * 2 / 3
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
                        MouseArea {
                            objectName: "bellArea"
                            anchors.fill: parent
                            onClicked: homeState.openMessages()
                        }
                    }

                    ToolButton {
                        objectName: "languageMenuButton"
                        Accessible.name: "language"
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
                Loader {
                    anchors.fill: parent
                    active: homeState.body.finished
                    sourceComponent: contentComponent
                }
            }

            SchoolDrawer {
                id: drawer
                studentId: homeState.studentId
                studentName: homeState.studentName
                personalId: homeState.personalId
                notificationCount: homeState.notificationCount
                notificationAnimation: homeState.asset("assets/icons/notification.json")
            }
        }
    }

    Component {
        id: contentComponent

        RefreshList {
            objectName: "homeContent"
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
