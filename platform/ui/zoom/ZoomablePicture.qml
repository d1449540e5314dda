// A picture shown in place that zooms there (PictureZoom) and opens in a full-screen view of
// its own on a tap, Enter or space: the picture grows from its place to the whole window (the
// shared-element transition of its tag) and goes back there when the view closes.
import QtQuick
import Brenvale.Kit

FocusScope {
    id: root
    objectName: "zoomablePicture"
    property url source
    // Names the pair of pictures that the transition joins.
    property string tag
    property real minimumScale: 1
    property real maximumScale: 4
    property real fullScreenMinimumScale: 1
    property real fullScreenMaximumScale: 4
    readonly property alias zoom: surface.zoom
    readonly property alias status: surface.status

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.onPressAction: openFullScreen()

    function openFullScreen() {
        Navigator.to(Qt.resolvedUrl("FullScreenPicture.qml"), {
            source: root.source,
            tag: root.tag,
            fromRect: root.mapToItem(null, 0, 0, root.width, root.height),
            minimumScale: root.fullScreenMinimumScale,
            maximumScale: root.fullScreenMaximumScale
        })
    }

    PictureZoom {
        id: surface
        objectName: root.objectName + "_zoom"
        anchors.fill: parent
        focus: true
        source: root.source
        minimumScale: root.minimumScale
        maximumScale: root.maximumScale
    }
    TapHandler {
        objectName: root.objectName + "_tap"
        onTapped: root.openFullScreen()
    }
    Keys.onReturnPressed: openFullScreen()
    Keys.onEnterPressed: openFullScreen()
    Keys.onSpacePressed: openFullScreen()

    Rectangle {
        objectName: root.objectName + "_focusRing"
        anchors.fill: parent
        color: "transparent"
        visible: root.activeFocus
        border.width: 2
        border.color: Theme.primary
    }
}
