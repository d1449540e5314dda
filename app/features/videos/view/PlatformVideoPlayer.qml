// The video player a lesson page places: the same CustomVideoPlayer on every platform. It
// fills the width it is given; its height is the player's own (video area and speed row).
import QtQuick
import Brenvale.App

Item {
    id: root
    objectName: "platformVideoPlayer"
    Accessible.name: "platformVideoPlayer"
    required property string videoUrl
    implicitHeight: player.implicitHeight
    height: implicitHeight

    CustomVideoPlayer {
        id: player
        width: root.width
        videoUrl: root.videoUrl
    }
}
