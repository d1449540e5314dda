// The material icons the screens use, drawn as shapes on a 24 × 24 grid (no icon font is
// installed). Direction-bearing icons turn round in right-to-left layouts.
import QtQuick
import QtQuick.Shapes
import Brenvale.Kit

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

    // Popups (the drawer) lie outside the mirrored shell, so the language decides.
    readonly property bool turned: (name === "arrow_forward" || name === "arrow_back" || name === "logout")
                                   && Translations.rightToLeft

    readonly property var paths: ({
        "person": "M12 4 A4 4 0 1 1 12 12 A4 4 0 1 1 12 4 Z M4 20 C4 16 8 14 12 14 C16 14 20 16 20 20 Z",
        "lock": "M6 10 H18 Q19 10 19 11 V20 Q19 21 18 21 H6 Q5 21 5 20 V11 Q5 10 6 10 Z "
              + "M12 13.5 A2 2 0 1 0 12 17.5 A2 2 0 1 0 12 13.5 Z",
        "visibility": "M1 12 C4 6.5 8 4.5 12 4.5 C16 4.5 20 6.5 23 12 C20 17.5 16 19.5 12 19.5 C8 19.5 4 17.5 1 12 Z "
                    + "M12 7 A5 5 0 1 0 12 17 A5 5 0 1 0 12 7 Z M12 9.5 A2.5 2.5 0 1 1 12 14.5 A2.5 2.5 0 1 1 12 9.5 Z",
        "visibility_off": "M1 12 C4 6.5 8 4.5 12 4.5 C16 4.5 20 6.5 23 12 C20 17.5 16 19.5 12 19.5 C8 19.5 4 17.5 1 12 Z "
                        + "M12 7 A5 5 0 1 0 12 17 A5 5 0 1 0 12 7 Z M12 9.5 A2.5 2.5 0 1 1 12 14.5 A2.5 2.5 0 1 1 12 9.5 Z",
        "menu": "M3 6 H21 V8 H3 Z M3 11 H21 V13 H3 Z M3 16 H21 V18 H3 Z",
        "more_vert": "M12 4 A2 2 0 1 1 12 8 A2 2 0 1 1 12 4 Z M12 10 A2 2 0 1 1 12 14 A2 2 0 1 1 12 10 Z "
                   + "M12 16 A2 2 0 1 1 12 20 A2 2 0 1 1 12 16 Z",
        // A cog of eight teeth around a hole.
        "settings": "M10.2 2 H13.8 L14.3 4.6 L16.3 5.4 L18.5 3.9 L21 6.4 L19.5 8.6 L20.3 10.6 L22.9 11.1 "
                  + "V14.7 L20.3 15.2 L19.5 17.2 L21 19.4 L18.5 21.9 L16.3 20.4 L14.3 21.2 L13.8 23.8 "
                  + "H10.2 L9.7 21.2 L7.7 20.4 L5.5 21.9 L3 19.4 L4.5 17.2 L3.7 15.2 L1.1 14.7 V11.1 "
                  + "L3.7 10.6 L4.5 8.6 L3 6.4 L5.5 3.9 L7.7 5.4 L9.7 4.6 Z "
                  + "M12 9.4 A3.5 3.5 0 1 0 12 16.4 A3.5 3.5 0 1 0 12 9.4 Z",
        // A door frame open on the right and an arrow leaving through it.
        "logout": "M5 3 H12 V5 H5 V19 H12 V21 H5 Q3 21 3 19 V5 Q3 3 5 3 Z "
                + "M16 7 L21 12 L16 17 L14.6 15.6 L17.2 13 H9 V11 H17.2 L14.6 8.4 Z",
        "arrow_forward": "M12 4 L20 12 L12 20 L10.6 18.6 L16.2 13 H4 V11 H16.2 L10.6 5.4 Z",
        "arrow_back": "M12 4 L4 12 L12 20 L13.4 18.6 L7.8 13 H20 V11 H7.8 L13.4 5.4 Z"
    })
    // Lines drawn over the filled shape (the lock's shackle, the slash through the eye).
    readonly property var strokes: ({
        "lock": "M8 10 V7.5 A4 4 0 0 1 16 7.5 V10",
        "visibility_off": "M3.5 2.5 L21.5 20.5"
    })

    Shape {
        width: 24
        height: 24
        x: icon.turned ? icon.width : 0
        transform: Scale {
            xScale: (icon.turned ? -1 : 1) * icon.width / 24
            yScale: icon.height / 24
        }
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
