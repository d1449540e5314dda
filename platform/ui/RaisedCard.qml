// A slightly raised card: its colour over a soft shadow that falls a little below it. Drawn with
// plain rectangles, so it looks the same with every scene graph renderer.
import QtQuick

Item {
    id: card
    objectName: "raisedCard"
    property color color: "white"
    property real radius: 4
    // How far the shadow falls below the card, in pixels.
    property int elevation: 2

    Repeater {
        model: card.elevation + 1
        Rectangle {
            required property int index
            // Each ring a pixel wider and lower, fainter towards the outside.
            x: -index / 2
            y: index
            width: card.width + index
            height: card.height
            radius: card.radius + index / 2
            color: Qt.rgba(0, 0, 0, 0.10 - 0.025 * index)
        }
    }
    Rectangle {
        objectName: card.objectName + "_face"
        z: 1
        anchors.fill: parent
        radius: card.radius
        color: card.color
    }
}
