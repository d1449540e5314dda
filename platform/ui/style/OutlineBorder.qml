// The theme's input outline: a rounded rectangle drawn inside the field's edge, open where a
// floating label sits (gapStart..gapEnd along the top edge, in the item's coordinates).
import QtQuick
import QtQuick.Shapes
import Brenvale.Kit

Shape {
    id: outline

    property color color: Theme.inputBorderColor
    property real borderWidth: Theme.inputBorderWidth
    property real radius: Theme.inputBorderRadius
    property real gapStart: 0
    property real gapEnd: 0

    readonly property real inset: borderWidth / 2
    readonly property real arc: Math.max(0, radius - inset)
    readonly property bool hasGap: gapEnd > gapStart

    ShapePath {
        strokeColor: outline.color
        strokeWidth: outline.borderWidth
        fillColor: "transparent"
        capStyle: ShapePath.FlatCap

        // From the gap's end clockwise round to its start (a closed ring without a gap).
        startX: outline.hasGap ? outline.gapEnd : outline.radius
        startY: outline.inset
        PathLine { x: outline.width - outline.radius; y: outline.inset }
        PathArc { x: outline.width - outline.inset; y: outline.radius; radiusX: outline.arc; radiusY: outline.arc }
        PathLine { x: outline.width - outline.inset; y: outline.height - outline.radius }
        PathArc { x: outline.width - outline.radius; y: outline.height - outline.inset; radiusX: outline.arc; radiusY: outline.arc }
        PathLine { x: outline.radius; y: outline.height - outline.inset }
        PathArc { x: outline.inset; y: outline.height - outline.radius; radiusX: outline.arc; radiusY: outline.arc }
        PathLine { x: outline.inset; y: outline.radius }
        PathArc { x: outline.radius; y: outline.inset; radiusX: outline.arc; radiusY: outline.arc }
        PathLine { x: outline.hasGap ? outline.gapStart : outline.radius; y: outline.inset }
    }
}
