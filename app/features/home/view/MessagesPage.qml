// The messages of one student: an app bar with a way back and the translated "notifications"
// title, over a body that follows the load: the loading animation, the error text, the
// "no_messages" text, or the pull-down-to-refresh list of message cards (built as they come
// into view). F5 refreshes the list from the keyboard, as a pull does.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brenvale.Kit
import Brenvale.App

Page {
    id: page
    objectName: "MessagesPage"
    Accessible.name: "MessagesPage"
    property var studentId: 0
    readonly property alias state: messagesState

    MessagesPageState {
        id: messagesState
        // Qt 6.4's qmllint has no 64-bit integer type (no qlonglong among its built-ins).
        studentId: page.studentId // qmllint disable type
    }

    header: ToolBar {
        objectName: "messagesAppBar"
        background: Rectangle { color: Theme.appBarBackground }
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "backButton"
                Accessible.name: "back"
                contentItem: MaterialIcon { name: "arrow_back"; color: Theme.appBarTitleColor }
                onClicked: Navigator.back()
            }
            Label {
                objectName: "messagesTitle"
                Accessible.name: text
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: qsTr("notifications")
                color: Theme.appBarTitleColor
                font.family: Theme.appBarTitleFamily
                font.pixelSize: 20
            }
        }
    }

    Item {
        id: body
        objectName: "messagesBody"
        anchors.fill: parent

        Loader {
            objectName: "messagesLoadingHolder"
            anchors.centerIn: parent
            active: messagesState.look === MessagesPageState.Loading
            sourceComponent: LoopingAnimation {
                objectName: "messagesLoading"
                Accessible.name: "loading"
                width: Sizing.shortUnit * 40
                height: Sizing.longUnit * 40
                source: Assets.url("assets/icons/loading2.json")
            }
        }
        Label {
            objectName: "messagesError"
            Accessible.name: text
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 32)
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            visible: messagesState.look === MessagesPageState.Error
            text: messagesState.errorText
            color: Theme.onBackground
        }
        Label {
            objectName: "noMessages"
            Accessible.name: text
            anchors.centerIn: parent
            visible: messagesState.look === MessagesPageState.NoMessages
            text: qsTr("no_messages")
            color: Theme.onBackground
        }
        Loader {
            anchors.fill: parent
            active: messagesState.look === MessagesPageState.List
            // Qt 6.4's qmllint sees no id of the file inside a Loader's component, and a Loader
            // there cannot load a bound component: the one reference it cannot check.
            sourceComponent: MessageList { pageState: messagesState } // qmllint disable unqualified
        }
    }

    Shortcut {
        // Qt 6.4's qmllint knows no StandardKey enumeration.
        sequence: StandardKey.Refresh // qmllint disable unqualified
        enabled: messagesState.look === MessagesPageState.List && page.StackView.status === StackView.Active
        onActivated: messagesState.listRefreshControl.requestRefresh()
    }
}
