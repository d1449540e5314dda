// A picture that zooms between minimumScale and maximumScale about its centre: pinched (touch
// screen or touchpad), with Ctrl and the wheel, or with + and - (0 goes back) while it has
// focus. Zoomed in, it can be dragged about as far as its edges reach.
import QtQuick

Item {
    id: root
    objectName: "pictureZoom"
    property url source
    property real minimumScale: 1
    property real maximumScale: 4
    property int fillMode: Image.PreserveAspectFit
    readonly property alias zoom: picture.scale
    readonly property alias status: picture.status
    readonly property alias picture: picture

    clip: true

    function zoomTo(value) {
        picture.scale = Math.max(minimumScale, Math.min(maximumScale, value))
    }
    function keepInside() {
        const reachX = (picture.scale - 1) * width / 2
        const reachY = (picture.scale - 1) * height / 2
        picture.x = Math.max(-reachX, Math.min(reachX, picture.x))
        picture.y = Math.max(-reachY, Math.min(reachY, picture.y))
    }

    Image {
        id: picture
        objectName: root.objectName + "_image"
        width: root.width
        height: root.height
        source: root.source
        fillMode: root.fillMode
        asynchronous: true
        smooth: true
        mipmap: true
        transformOrigin: Item.Center
        onScaleChanged: root.keepInside()
    }

    PinchHandler {
        objectName: root.objectName + "_pinch"
        target: picture
        minimumScale: root.minimumScale
        maximumScale: root.maximumScale
        minimumRotation: 0
        maximumRotation: 0
        xAxis.enabled: false
        yAxis.enabled: false
    }
    DragHandler {
        objectName: root.objectName + "_drag"
        target: picture
        // At 1x a drag belongs to whatever scrolls around the picture.
        enabled: picture.scale > 1
        xAxis.minimum: -(picture.scale - 1) * root.width / 2
        xAxis.maximum: (picture.scale - 1) * root.width / 2
        yAxis.minimum: -(picture.scale - 1) * root.height / 2
        yAxis.maximum: (picture.scale - 1) * root.height / 2
    }
    WheelHandler {
        acceptedModifiers: Qt.ControlModifier
        onWheel: event => root.zoomTo(picture.scale * (event.angleDelta.y > 0 ? 1.25 : 0.8))
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal) root.zoomTo(picture.scale * 1.25)
        else if (event.key === Qt.Key_Minus) root.zoomTo(picture.scale * 0.8)
        else if (event.key === Qt.Key_0) root.zoomTo(1)
        else return
        event.accepted = true
    }
}
