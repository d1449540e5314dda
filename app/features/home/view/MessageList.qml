// The pull-down-to-refresh list of message cards, built as they come into view; a tap on a card
// opens its message.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brenvale.Kit
import Brenvale.App

RefreshList {
    id: root
    required property MessagesPageState pageState
    objectName: "messagesRefreshList"
    control: pageState.listRefreshControl

    ListView {
        id: list
        objectName: "messagesList"
        Accessible.name: "messages"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.pageState.messages
        ScrollBar.vertical: ScrollBar {}

        delegate: MessageCard {
            id: cardDelegate
            required property Message modelData
            required property int index
            objectName: "messageCard_" + index
            width: ListView.view.width
            message: modelData
            onTapAction: root.pageState.openMessage(cardDelegate.modelData)
            // A card the keyboard moves to comes into view.
            onActiveFocusChanged: if (activeFocus) list.positionViewAtIndex(index, ListView.Contain)
        }
    }
}
