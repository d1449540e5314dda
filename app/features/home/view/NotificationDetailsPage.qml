// One message in full: the fixed "Notification Details" title (the same in both languages),
// the title, the creation text as received, the picture when there is one (zoomable in place,
// full screen on a tap), and the body with its web and e-mail links. It scrolls as a whole;
// the arrow and page keys scroll it too.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brenvale.Kit
import Brenvale.App

Page {
    id: page
    objectName: "NotificationDetailsPage"
    Accessible.name: "NotificationDetailsPage"
    // Owned by the messages screen; null only if it went first.
    required property Message message
    readonly property string fontFamily: Theme.bodyMedium.font.family

    header: ToolBar {
        objectName: "detailsAppBar"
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
                objectName: "detailsTitle"
                Accessible.name: text
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: "Notification Details"
                color: Theme.appBarTitleColor
                font.family: Theme.appBarTitleFamily
                font.pixelSize: 20
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "detailsScroller"
        anchors.fill: parent
        clip: true
        focus: true
        contentWidth: width
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        function scrollBy(delta) {
            contentY = Math.max(0, Math.min(contentHeight - height, contentY + delta))
        }
        Keys.onUpPressed: scrollBy(-40)
        Keys.onDownPressed: scrollBy(40)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_PageDown) scrollBy(height * 0.9)
            else if (event.key === Qt.Key_PageUp) scrollBy(-height * 0.9)
            else if (event.key === Qt.Key_Home) scrollBy(-contentHeight)
            else if (event.key === Qt.Key_End) scrollBy(contentHeight)
            else return
            event.accepted = true
        }

        ColumnLayout {
            id: content
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 0

            Text {
                objectName: "detailsMessageTitle"
                Accessible.name: text
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: page.message ? page.message.title : ""
                color: Theme.onBackground
                font.family: page.fontFamily
                font.pixelSize: 24
                font.bold: true
            }
            Item { Layout.preferredHeight: 10 }
            Text {
                objectName: "detailsCreatedAt"
                Accessible.name: text
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: page.message ? page.message.createdAt : ""
                color: "#9E9E9E"
                font.family: page.fontFamily
                font.pixelSize: 14
            }
            Item { Layout.preferredHeight: 20 }
            Loader {
                objectName: "detailsPictureHolder"
                active: !!page.message && page.message.image !== ""
                visible: active
                Layout.preferredWidth: Sizing.shortUnit * 40
                Layout.preferredHeight: Sizing.longUnit * 30
                Layout.alignment: Qt.AlignLeft
                sourceComponent: ZoomablePicture {
                    objectName: "detailsPicture"
                    // Qt 6.4's qmllint sees no id of the file inside a Loader's component, and a
                    // Loader there cannot load a bound component: two references it cannot check.
                    Accessible.name: page.message ? page.message.title : "" // qmllint disable unqualified
                    source: page.message ? page.message.image : "" // qmllint disable unqualified
                    tag: "tag"
                    minimumScale: 1
                    maximumScale: 4
                    fullScreenMinimumScale: 1
                    fullScreenMaximumScale: 4
                }
            }
            Item { Layout.preferredHeight: 20 }
            LinkifiedText {
                objectName: "detailsBody"
                Layout.fillWidth: true
                text: page.message ? page.message.body : ""
                color: Theme.onBackground
                font.family: page.fontFamily
                font.pixelSize: 16
            }
        }
    }
}
