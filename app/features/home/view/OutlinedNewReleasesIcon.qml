// The outlined look of the material "new_releases" icon, drawn here because the Material Icons
// font holds only the filled glyph: a twelve-pointed seal traced with a stroke, with an
// exclamation mark inside, in a square of `size` like MaterialIcon.
import QtQuick
import QtQuick.Shapes

Item {
    id: icon
    objectName: "icon_new_releases_outlined"
    Accessible.name: "new_releases"
    Accessible.role: Accessible.Graphic
    property real size: 24
    property color color: "black"
    width: size
    height: size

    // On a 24-unit grid, as the font's icons are: points 11 from the centre, valleys 9.
    readonly property real unit: size / 24
    readonly property var outline: {
        const points = []
        for (let i = 0; i <= 24; ++i) {
            const angle = (i * 15 - 90) * Math.PI / 180
            const radius = (i % 2 === 0 ? 10.6 : 8.6) * unit
            points.push(Qt.point(size / 2 + radius * Math.cos(angle), size / 2 + radius * Math.sin(angle)))
        }
        return points
    }

    Shape {
        anchors.fill: parent
        // Smooth edges at icon sizes.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4
        ShapePath {
            strokeColor: icon.color
            strokeWidth: 2 * icon.unit
            fillColor: "transparent"
            joinStyle: ShapePath.RoundJoin
            PathPolyline { path: icon.outline }
        }
    }
    Rectangle {
        x: 11 * icon.unit
        y: 7 * icon.unit
        width: 2 * icon.unit
        height: 6 * icon.unit
        color: icon.color
    }
    Rectangle {
        x: 11 * icon.unit
        y: 15 * icon.unit
        width: 2 * icon.unit
        height: 2 * icon.unit
        color: icon.color
    }
}
