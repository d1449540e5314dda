// The theme's app bar: its background, no elevation, the title in the theme's title colour.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brenvale.Kit

ToolBar {
    id: bar
    objectName: "appBar"
    Accessible.name: title
    property string title
    default property alias actions: row.data
    Material.elevation: Theme.appBarElevation
    background: Rectangle {
        objectName: "appBarBackground"
        implicitHeight: 56
        color: Theme.appBarBackground
    }
    Label {
        objectName: "appBarTitle"
        Accessible.name: text
        anchors.centerIn: parent
        text: bar.title
        color: Theme.appBarTitleColor
        font.family: Theme.appBarTitleFamily
    }
    Row {
        id: row
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }
}
