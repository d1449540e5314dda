// A few icons of the material set, drawn as shapes on a 24 × 24 grid (no icon font is
// installed): "person", "lock", "visibility", "visibility_off".
import QtQuick
import QtQuick.Shapes

Item {
    id: icon
    objectName: "icon_" + name
    Accessible.name: name
    Accessible.role: Accessible.Graphic
    property string name
    property color color: "black"
    property real size: 24
    implicitWidth: size
    implicitHeight: size

    readonly property var paths: ({
        "person": "M12 4 A4 4 0 1 1 12 12 A4 4 0 1 1 12 4 Z M4 20 C4 16 8 14 12 14 C16 14 20 16 20 20 Z",
        "lock": "M6 10 H18 Q19 10 19 11 V20 Q19 21 18 21 H6 Q5 21 5 20 V11 Q5 10 6 10 Z "
              + "M12 13.5 A2 2 0 1 0 12 17.5 A2 2 0 1 0 12 13.5 Z",
        "visibility": "M1 12 C4 6.5 8 4.5 12 4.5 C16 4.5 20 6.5 23 12 C20 17.5 16 19.5 12 19.5 C8 19.5 4 17.5 1 12 Z "
                    + "M12 7 A5 5 0 1 0 12 17 A5 5 0 1 0 12 7 Z M12 9.5 A2.5 2.5 0 1 1 12 14.5 A2.5 2.5 0 1 1 12 9.5 Z",
        "visibility_off": "M1 12 C4 6.5 8 4.5 12 4.5 C16 4.5 20 6.5 23 12 C20 17.5 16 19.5 12 19.5 C8 19.5 4 17.5 1 12 Z "
                        + "M12 7 A5 5 0 1 0 12 17 A5 5 0 1 0 12 7 Z M12 9.5 A2.5 2.5 0 1 1 12 14.5 A2.5 2.5 0 1 1 12 9.5 Z"
    })
    // Lines drawn over the filled shape (the lock's shackle, the slash through the eye).
    readonly property var strokes: ({
        "lock": "M8 10 V7.5 A4 4 0 0 1 16 7.5 V10",
        "visibility_off": "M3.5 2.5 L21.5 20.5"
    })

    Shape {
        width: 24
        height: 24
        scale: icon.width / 24
        transformOrigin: Item.TopLeft
        antialiasing: true
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            fillColor: icon.color
            fillRule: ShapePath.OddEvenFill
            strokeColor: "transparent"
            PathSvg { path: icon.paths[icon.name] || "" }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: icon.strokes[icon.name] ? icon.color : "transparent"
            strokeWidth: 2
            capStyle: ShapePath.RoundCap
            PathSvg { path: icon.strokes[icon.name] || "" }
        }
    }
}
