// The full-screen view of a ZoomablePicture, a route of its own: the picture on black, zoomed
// between minimumScale and maximumScale. It opens by growing from fromRect (where the picture
// was) and closes, with Escape or the back arrow, by shrinking back there.
import QtQuick
import QtQuick.Controls
import Brenvale.Kit

FocusScope {
    id: page
    objectName: "fullScreenPicture"
    property url source
    property string tag
    property rect fromRect
    property real minimumScale: 1
    property real maximumScale: 4
    readonly property alias zoom: surface.zoom
    // 0: where the picture was; 1: the whole view.
    property real grown: 0
    property bool closing: false
    readonly property int duration: 300

    Accessible.name: tag

    function close() {
        if (closing) return
        closing = true
        shrink.start()
        Navigator.back()
    }

    Rectangle {
        objectName: "fullScreenBackground"
        anchors.fill: parent
        color: "black"
        opacity: page.grown
    }

    // The picture's place: fromRect, mapped into the view, grown to the whole view.
    readonly property rect startRect: fromRect.width > 0 ? mapFromItem(null, fromRect) : Qt.rect(0, 0, width, height)
    PictureZoom {
        id: surface
        objectName: "fullScreenPicture_zoom"
        x: page.startRect.x * (1 - page.grown)
        y: page.startRect.y * (1 - page.grown)
        width: page.startRect.width + (page.width - page.startRect.width) * page.grown
        height: page.startRect.height + (page.height - page.startRect.height) * page.grown
        focus: true
        source: page.source
        minimumScale: page.minimumScale
        maximumScale: page.maximumScale
    }

    NumberAnimation {
        id: grow
        target: page
        property: "grown"
        to: 1
        duration: page.duration
        easing.type: Easing.OutCubic
    }
    NumberAnimation {
        id: shrink
        target: page
        property: "grown"
        to: 0
        duration: page.duration
        easing.type: Easing.InCubic
    }
    Component.onCompleted: grow.start()
    StackView.onActivated: surface.forceActiveFocus()

    ToolButton {
        objectName: "fullScreenBackButton"
        Accessible.name: "back"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 8
        opacity: page.grown
        contentItem: MaterialIcon { name: "arrow_back"; color: "white" }
        onClicked: page.close()
    }
    // The view keeps the focus while it is open, so its keys arrive whatever is active.
    Keys.onEscapePressed: page.close()
    Keys.onBackPressed: page.close()
}
