// A lesson video and its speed row: while the video opens, the loading animation at its own
// size centred in a box as wide as the player; once it has opened, a 16:9 frame filled by the
// video view with its controls. Below, always, "Speed: " and the speed menu.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brenvale.Kit
import Brenvale.App

Item {
    id: root
    objectName: "customVideoPlayer"
    Accessible.name: "customVideoPlayer"
    required property string videoUrl
    readonly property alias state: playerState
    implicitHeight: column.implicitHeight
    height: implicitHeight

    // One entry of the speed menu, by its place in the state's list.
    component SpeedChoice: MenuItem {
        required property CustomVideoPlayerState player
        required property int choice
        objectName: "speedChoice_" + text
        Accessible.name: text
        text: player.speedLabels[choice]
        onTriggered: player._changePlaybackSpeed(player.speedValues[choice])
    }

    CustomVideoPlayerState {
        id: playerState
        objectName: "customVideoPlayerState"
        videoUrl: root.videoUrl
    }

    Column {
        id: column
        width: root.width

        Item {
            id: videoArea
            objectName: "videoArea"
            width: column.width
            height: playerState.isInitialized ? width * 9 / 16 : loadingBox.height

            // Made only while loading: a hidden animation would still drive the window's frames.
            Loader {
                id: loadingBox
                objectName: "videoLoadingBox"
                active: !playerState.isInitialized
                visible: active
                width: parent.width
                height: implicitHeight
                sourceComponent: Item {
                    implicitHeight: loadingAnimation.implicitHeight

                    LoopingAnimation {
                        id: loadingAnimation
                        objectName: "videoLoadingAnimation"
                        Accessible.name: "videoLoadingAnimation"
                        anchors.centerIn: parent
                        width: implicitWidth
                        height: implicitHeight
                        // Qt 6.4's qmllint sees no id of the file inside a Loader's component,
                        // and a Loader there cannot load a bound component.
                        source: playerState.loadingAnimation // qmllint disable unqualified
                    }
                }
            }

            Loader {
                objectName: "videoViewLoader"
                anchors.fill: parent
                active: playerState.isInitialized
                // Qt 6.4's qmllint sees no id of the file inside a Loader's component, and a
                // Loader there cannot load a bound component.
                sourceComponent: VideoView {
                    controller: playerState.videoController // qmllint disable unqualified
                }
            }
        }

        RowLayout {
            id: speedRow
            objectName: "speedRow"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 0

            Label {
                objectName: "speedLabel"
                Accessible.name: text
                text: "Speed: "
            }
            Button {
                id: speedButton
                objectName: "speedButton"
                Accessible.name: "Speed: " + text
                flat: true
                text: playerState.speedFace
                font.bold: true
                onClicked: speedMenu.open()

                Menu {
                    id: speedMenu
                    objectName: "speedMenu"
                    y: speedButton.height
                    background: Rectangle {
                        objectName: "speedMenuBackground"
                        implicitWidth: 160
                        color: Theme.secondary
                        radius: 4
                    }

                    SpeedChoice { player: playerState; choice: 0 }
                    SpeedChoice { player: playerState; choice: 1 }
                    SpeedChoice { player: playerState; choice: 2 }
                    SpeedChoice { player: playerState; choice: 3 }
                }
            }
        }
    }
}
