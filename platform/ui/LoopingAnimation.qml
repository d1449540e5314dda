// The one way the client plays a JSON vector animation: in a loop from the moment it is shown,
// drawn at the size the item is given, or at the file's own canvas size ("w" × "h") when it is
// given none. The player underneath draws at the canvas size whatever its item size, so the
// drawing is scaled to fit and centred.
import QtQuick
import Qt.labs.lottieqt
import Brenvale.Kit

Item {
    id: root
    objectName: "loopingAnimation"
    Accessible.role: Accessible.Animation
    property url source
    property size naturalSize: Assets.lottieSize(source)
    readonly property alias status: player.status
    // The drawn size of the canvas inside the item.
    readonly property real drawnScale: naturalSize.width > 0 && naturalSize.height > 0
        ? Math.min(width / naturalSize.width, height / naturalSize.height) : 1
    implicitWidth: naturalSize.width
    implicitHeight: naturalSize.height

    LottieAnimation {
        id: player
        objectName: root.objectName + "_player"
        source: root.source
        loops: LottieAnimation.Infinite
        autoPlay: true
        transformOrigin: Item.TopLeft
        scale: root.drawnScale
        x: (root.width - root.naturalSize.width * root.drawnScale) / 2
        y: (root.height - root.naturalSize.height * root.drawnScale) / 2
    }
}
