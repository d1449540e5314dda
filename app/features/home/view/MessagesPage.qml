// The messages of one student: an app bar with a way back and the translated "notifications"
// title, over a body that follows the load: the loading animation, the error text, the
// "no_messages" text, or the pull-down-to-refresh list of message cards (built as they come
// into view). F5 refreshes the list from the keyboard, as a pull does.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brenvale.Kit
import Brenvale.App

ThemedPage {
    id: page
    objectName: "MessagesPage"
    Accessible.name: "MessagesPage"
    property var studentId: 0
    readonly property alias state: messagesState

    MessagesPageState {
        id: messagesState
        studentId: page.studentId // qmllint disable type property signal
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
            sourceComponent: listComponent
        }
    }

    Shortcut {
        sequence: StandardKey.Refresh // qmllint disable unqualified
        enabled: messagesState.look === MessagesPageState.List && page.StackView.status === StackView.Active
        onActivated: messagesState.listRefreshControl.requestRefresh()
    }

    Component {
        id: listComponent

        RefreshList {
            objectName: "messagesRefreshList"
            control: messagesState.listRefreshControl // qmllint disable unqualified

            ListView {
                id: list
                objectName: "messagesList"
                Accessible.name: "messages"
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: messagesState.messages // qmllint disable unqualified
                ScrollBar.vertical: ScrollBar {}

                delegate: MessageCard {
                    id: cardDelegate
                    required property Message modelData
                    required property int index
                    objectName: "messageCard_" + index
                    width: ListView.view.width
                    message: modelData
                    tapAction: () => messagesState.openMessage(cardDelegate.modelData)
                    // A card the keyboard moves to comes into view.
                    onActiveFocusChanged: if (activeFocus) list.positionViewAtIndex(index, ListView.Contain) // qmllint disable unqualified
                }
            }
        }
    }
}
