// A slightly raised card: its colour over a soft shadow that falls a little below it. Drawn with
// plain rectangles, so it looks the same with every scene graph renderer.
import QtQuick

Item {
    id: card
    objectName: "raisedCard"
    property color color: "white"
    property real radius: 4
    // How far the shadow falls below the card: 1 to 3 pixels.
    property int elevation: 2

    // Each ring a pixel lower and wider than the one before, fainter towards the outside.
    Rectangle {
        visible: card.elevation >= 3
        x: -1.5; y: 3; width: card.width + 3; height: card.height
        radius: card.radius + 1.5
        color: Qt.rgba(0, 0, 0, 0.03)
    }
    Rectangle {
        visible: card.elevation >= 2
        x: -1; y: 2; width: card.width + 2; height: card.height
        radius: card.radius + 1
        color: Qt.rgba(0, 0, 0, 0.05)
    }
    Rectangle {
        visible: card.elevation >= 1
        x: -0.5; y: 1; width: card.width + 1; height: card.height
        radius: card.radius + 0.5
        color: Qt.rgba(0, 0, 0, 0.08)
    }
    Rectangle {
        objectName: card.objectName + "_face"
        anchors.fill: parent
        radius: card.radius
        color: card.color
    }
}
