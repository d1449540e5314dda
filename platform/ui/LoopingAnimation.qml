// A JSON vector animation playing in a loop from the moment it is shown, drawn at the size the
// item is given (its own size when none is). The player draws at the animation's canvas size
// whatever its item size, so the drawing is scaled to fit; naturalSize is that canvas ("w" × "h").
import QtQuick
import Qt.labs.lottieqt

Item {
    id: root
    objectName: "loopingAnimation"
    Accessible.role: Accessible.Animation
    property url source
    property size naturalSize
    readonly property alias status: player.status
    implicitWidth: naturalSize.width
    implicitHeight: naturalSize.height

    LottieAnimation {
        id: player
        objectName: root.objectName + "_player"
        source: root.source
        loops: LottieAnimation.Infinite
        autoPlay: true
        transformOrigin: Item.TopLeft
        scale: root.naturalSize.width > 0 ? Math.min(root.width / root.naturalSize.width,
                                                     root.height / root.naturalSize.height) : 1
    }
}
