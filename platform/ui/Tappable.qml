// Makes its content tappable for everyone: a click, Enter or space runs clicked(); it takes
// keyboard focus in the Tab order, shows a focus ring, and carries an accessible name (set
// `text`, translated, or Accessible.name). Put the look inside as children or contentItem.
import QtQuick
import QtQuick.Controls
import Brenvale.Kit

AbstractButton {
    id: control
    objectName: "tappable"
    property real radius: 0
    // Shown on press and hover over the content, like an ink response.
    property bool feedback: true
    // The focus ring: the theme's, or one that shows on a background of the screen's own; off
    // when the look inside draws its own.
    property color ringColor: Theme.focusRingColor
    property bool focusRing: true
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: 0
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    Rectangle {
        objectName: control.objectName + "_feedback"
        anchors.fill: parent
        z: 1
        radius: control.radius
        visible: control.feedback
        color: control.down ? Qt.rgba(0, 0, 0, 0.12) : control.hovered ? Qt.rgba(0, 0, 0, 0.04) : "transparent"
    }
    Rectangle {
        objectName: control.objectName + "_focusRing"
        anchors.fill: parent
        z: 2
        radius: control.radius
        color: "transparent"
        visible: control.focusRing && control.visualFocus
        border.width: 2
        border.color: control.ringColor
    }
}
