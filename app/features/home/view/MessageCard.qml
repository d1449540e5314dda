// One message of the list: its picture (or the school's logo), title, two lines of the body
// and the creation text as received, and a status icon. The look follows the message's read
// flag alone, never the theme: read, white with a black title and a green check; unread, light
// grey with a blue bold title and an orange outlined new-releases icon. The whole card runs
// tapAction on a tap, Enter or space.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Brenvale.Kit
import Brenvale.App

Item {
    id: card
    objectName: "messageCard"
    required property Message message
    // The action run on a tap; the messages screen supplies it.
    signal tapAction()
    readonly property bool read: message ? message.isRead : false
    readonly property string fontFamily: Theme.bodyMedium.font.family

    implicitHeight: tap.height + 16

    Tappable {
        id: tap
        // Qt 6.4's qmllint has no 64-bit integer type (no qlonglong among its built-ins).
        objectName: "messageCardTap_" + (card.message ? card.message.id : 0) // qmllint disable type
        x: 16
        y: 8
        width: card.width - 32
        height: row.implicitHeight + 24
        radius: 15
        Accessible.name: card.message ? MessageCardText.accessibleName(card.message.title, card.read, Translations.language) : ""
        onClicked: card.tapAction()

        background: Rectangle {
            objectName: "messageCardBackground"
            radius: 15
            color: card.read ? "#FFFFFF" : "#EEEEEE"
            // The shadow needs shaders; without them the card is drawn flat.
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: ElevationEffect { elevation: 4 }
        }

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 12
            spacing: 0

            Item {
                objectName: "messageCardPicture"
                Layout.preferredWidth: 60
                Layout.preferredHeight: 60
                Layout.alignment: Qt.AlignTop
                readonly property alias source: picture.source
                readonly property alias status: picture.status
                // The rounded corners need shaders; without them the corners stay square.
                readonly property bool rounded: GraphicsInfo.api !== GraphicsInfo.Software
                Image {
                    id: picture
                    anchors.fill: parent
                    visible: !parent.rounded
                    source: card.message && card.message.image !== "" ? card.message.image : Assets.url("assets/images/logo.png")
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    sourceSize.width: 120
                }
                Rectangle {
                    id: corners
                    anchors.fill: parent
                    radius: 8
                    visible: false
                }
                OpacityMask {
                    anchors.fill: parent
                    visible: parent.rounded
                    source: picture
                    maskSource: corners
                }
            }
            Item { Layout.preferredWidth: 16 }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 8
                Text {
                    objectName: "messageCardTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    text: card.message ? card.message.title : ""
                    color: card.read ? "#000000" : "#2196F3"
                    font.family: card.fontFamily
                    font.pixelSize: 18
                    font.bold: !card.read
                }
                Text {
                    objectName: "messageCardBody"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    text: card.message ? card.message.body : ""
                    color: "#000000"
                    font.family: card.fontFamily
                    font.pixelSize: 16
                }
                Text {
                    objectName: "messageCardCreatedAt"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: card.message ? card.message.createdAt : ""
                    color: "#9E9E9E"
                    font.family: card.fontFamily
                    font.pixelSize: 12
                }
            }
            Item { Layout.preferredWidth: 8 }
            Item {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                Layout.alignment: Qt.AlignTop
                MaterialIcon {
                    visible: card.read
                    name: "check_circle"
                    color: "#4CAF50"
                }
                OutlinedNewReleasesIcon {
                    visible: !card.read
                    color: "#FFAB40"
                }
            }
        }
    }
}
