// The current snack bar, floating at the top of the window.
import QtQuick
import Brenvale.Kit

Rectangle {
    id: bar
    objectName: "snackBar"
    Accessible.name: SnackBars.title
    Accessible.description: SnackBars.message
    visible: SnackBars.showing
    z: 1000
    anchors.top: parent.top
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.margins: 10
    height: content.implicitHeight + 24
    radius: 8
    color: SnackBars.backgroundColor

    Column {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 4
        Text {
            objectName: "snackBarTitle"
            Accessible.name: text
            width: parent.width
            text: SnackBars.title
            color: SnackBars.textColor
            font.family: "cairo"
            font.pixelSize: 16
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "snackBarMessage"
            Accessible.name: text
            width: parent.width
            text: SnackBars.message
            color: SnackBars.textColor
            font.family: "cairo"
            font.pixelSize: 14
            font.weight: Font.Light
            wrapMode: Text.Wrap
        }
    }
}
