// The video view: a video controller's picture (scaled to fit, centred on black) under adaptive
// on-screen controls: previous, play or pause, next, volume, the playing position (seekable)
// and full screen in and out (Escape leaves it). The controls show while the video is paused,
// while the pointer moves over the picture and while one of them has the keyboard focus.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brenvale.Kit

Item {
    id: root
    objectName: "videoView"
    Accessible.role: Accessible.Pane
    Accessible.name: viewState.labels.video

    required property VideoController controller
    readonly property alias state: viewState
    readonly property Player player: viewState.player
    readonly property bool playing: player !== null && player.playing

    VideoViewState {
        id: viewState
        objectName: "videoViewState"
        controller: root.controller
        view: root
    }

    // In full screen the picture and its controls leave the page (and its clipping) for the
    // window's whole area, above everything else.
    Item {
        id: content
        objectName: "videoViewContent"
        parent: viewState.fullScreen && root.Window.contentItem ? root.Window.contentItem : root
        anchors.fill: parent
        z: viewState.fullScreen ? 10000 : 0
        LayoutMirroring.enabled: root.LayoutMirroring.enabled
        LayoutMirroring.childrenInherit: true

        readonly property bool controlsShown: !root.playing || pointerRecently.running
            || playButton.activeFocus || previousButton.activeFocus || nextButton.activeFocus
            || muteButton.activeFocus || volumeSlider.activeFocus || positionSlider.activeFocus
            || fullScreenButton.activeFocus || positionSlider.pressed || volumeSlider.pressed

        Rectangle {
            anchors.fill: parent
            color: "black"
        }

        VideoOutput {
            id: output
            objectName: "videoOutput"
            anchors.fill: parent
            controller: root.controller
        }

        Timer {
            id: pointerRecently
            interval: 3000
        }

        MouseArea {
            objectName: "videoSurface"
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            onPositionChanged: pointerRecently.restart()
            onClicked: {
                pointerRecently.restart()
                viewState.playOrPause()
            }
            onDoubleClicked: viewState.toggleFullScreen()
        }

        Shortcut {
            objectName: "leaveFullScreenShortcut"
            sequence: "Escape"
            enabled: viewState.fullScreen
            onActivated: viewState.exitFullScreen()
        }

        Rectangle {
            id: bar
            objectName: "videoControls"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: barColumn.implicitHeight + 8
            opacity: content.controlsShown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
            // Playback controls and the playing position follow the direction of time, not of
            // reading: they stay left to right in Arabic too.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.7) }
            }

            // The hover keeps the controls up while the pointer is over them.
            HoverHandler {
                onHoveredChanged: if (hovered) pointerRecently.restart()
            }

            ColumnLayout {
                id: barColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                anchors.bottomMargin: 4
                spacing: 0

                Slider {
                    id: positionSlider
                    objectName: "positionSlider"
                    Layout.fillWidth: true
                    Accessible.name: viewState.labels.position
                    from: 0
                    to: root.player && root.player.duration > 0 ? root.player.duration : 1
                    enabled: root.player !== null && root.player.duration > 0
                    stepSize: 5
                    // The keys seek at once; a drag seeks where it is let go.
                    onMoved: if (!pressed) viewState.seek(value)
                    onPressedChanged: if (!pressed) viewState.seek(value)
                    // Follows the player except while it is being dragged.
                    Binding on value {
                        when: !positionSlider.pressed
                        value: root.player ? root.player.position : 0
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    ToolButton {
                        id: previousButton
                        objectName: "previousButton"
                        Accessible.name: viewState.labels.previous
                        enabled: root.player !== null && root.player.hasPrevious
                        opacity: enabled ? 1 : 0.4
                        contentItem: MaterialIcon { name: "skip_previous"; color: "white" }
                        onClicked: viewState.previous()
                    }
                    ToolButton {
                        id: playButton
                        objectName: "playPauseButton"
                        Accessible.name: root.playing ? viewState.labels.pause : viewState.labels.play
                        contentItem: MaterialIcon { name: root.playing ? "pause" : "play_arrow"; color: "white" }
                        onClicked: viewState.playOrPause()
                    }
                    ToolButton {
                        id: nextButton
                        objectName: "nextButton"
                        Accessible.name: viewState.labels.next
                        enabled: root.player !== null && root.player.hasNext
                        opacity: enabled ? 1 : 0.4
                        contentItem: MaterialIcon { name: "skip_next"; color: "white" }
                        onClicked: viewState.next()
                    }
                    ToolButton {
                        id: muteButton
                        objectName: "muteButton"
                        Accessible.name: root.player && root.player.muted ? viewState.labels.unmute : viewState.labels.mute
                        contentItem: MaterialIcon {
                            name: root.player && (root.player.muted || root.player.volume === 0) ? "volume_off" : "volume_up"
                            color: "white"
                        }
                        onClicked: viewState.toggleMute()
                    }
                    Slider {
                        id: volumeSlider
                        objectName: "volumeSlider"
                        Accessible.name: viewState.labels.volume
                        // Narrow players keep the mute button only.
                        visible: content.width > 420
                        Layout.preferredWidth: 96
                        from: 0
                        to: 100
                        stepSize: 5
                        onMoved: viewState.setVolume(value)
                        Binding on value {
                            when: !volumeSlider.pressed
                            value: root.player ? root.player.volume : 100
                        }
                    }
                    Label {
                        objectName: "positionText"
                        Accessible.name: text
                        Layout.leftMargin: 8
                        text: viewState.positionText
                        color: "white"
                        font.pixelSize: 13
                    }
                    Item { Layout.fillWidth: true }
                    ToolButton {
                        id: fullScreenButton
                        objectName: "fullScreenButton"
                        Accessible.name: viewState.fullScreen ? viewState.labels.exitFullScreen : viewState.labels.fullScreen
                        contentItem: MaterialIcon { name: viewState.fullScreen ? "fullscreen_exit" : "fullscreen"; color: "white" }
                        onClicked: viewState.toggleFullScreen()
                    }
                }
            }
        }
    }

    // Entering or leaving full screen keeps the keyboard on the full-screen button.
    Connections {
        target: viewState
        function onFullScreenChanged() { fullScreenButton.forceActiveFocus() }
    }
}
