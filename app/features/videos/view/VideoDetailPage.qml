// One lesson: its title, teacher and date, the video in rounded corners and the description
// in a white box with a soft shadow. The content slides in from the right within 1 second when
// the page is first shown (in Arabic too: the slide is not mirrored); the app bar stays put.
// Sizes are percentages of the window's shorter or longer side and follow resizes.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Brenvale.Kit
import Brenvale.App

Page {
    id: page
    objectName: "VideoDetailPage"
    Accessible.name: lesson.title

    required property var lesson

    // The content's offset as a fraction of its own width: 1 is one width to the right.
    property real slideOffset
    NumberAnimation on slideOffset {
        id: slide
        objectName: "slideAnimation"
        from: 1
        to: 0
        duration: 1000
        // The CSS ease-in-out curve: control points (0.42, 0) and (0.58, 1).
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
    }
    // A page popped during the slide ends it before it goes.
    StackView.onRemoved: slide.stop()
    // Arrow and page keys scroll the content from the start.
    StackView.onActivated: content.forceActiveFocus()

    readonly property color nearBlack: Qt.rgba(0, 0, 0, 0.87)
    readonly property color grey: Qt.rgba(0, 0, 0, 0.54)

    header: ToolBar {
        objectName: "videoDetailAppBar"
        Accessible.name: page.lesson.title
        background: Rectangle {
            objectName: "videoDetailAppBarBackground"
            implicitHeight: 56
            color: Theme.secondary
        }
        RowLayout {
            anchors.fill: parent
            spacing: 0
            ToolButton {
                objectName: "backButton"
                Accessible.name: "back"
                contentItem: MaterialIcon {
                    name: "arrow_back"
                    color: Theme.appBarTitleColor
                }
                onClicked: Navigator.back()
                Keys.onReturnPressed: Navigator.back()
                Keys.onEnterPressed: Navigator.back()
            }
            Label {
                objectName: "videoDetailAppBarTitle"
                Accessible.name: text
                Layout.fillWidth: true
                Layout.leftMargin: 16
                text: page.lesson.title
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: Theme.appBarTitleColor
                font.family: Theme.appBarTitleFamily
                font.pixelSize: 20
            }
        }
    }

    Flickable {
        id: content
        objectName: "videoDetailContent"
        Accessible.name: page.lesson.title
        anchors.fill: parent
        anchors.margins: Sizing.shortUnit * 4
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        // Moves as one piece; a translation, so right stays right in a mirrored layout.
        transform: Translate {
            objectName: "slideTranslate"
            x: page.slideOffset * content.width
        }
        ScrollBar.vertical: ScrollBar {}

        // The keyboard scrolls too: the description lies below the fold in a landscape window.
        focus: true
        activeFocusOnTab: true
        readonly property real lastY: Math.max(0, contentHeight - height)
        function scrollTo(y) { contentY = Math.max(0, Math.min(lastY, y)) }
        // A control reached with Tab below or above the fold is scrolled into view.
        function showFocused() {
            const item = Window.activeFocusItem
            let inside = item
            while (inside && inside !== column) inside = inside.parent
            if (!inside) return
            const top = item.mapToItem(column, 0, 0).y
            if (top < contentY) scrollTo(top - 8)
            else if (top + item.height > contentY + height) scrollTo(top + item.height - height + 8)
        }
        Window.onActiveFocusItemChanged: showFocused()
        Keys.onUpPressed: scrollTo(contentY - 40)
        Keys.onDownPressed: scrollTo(contentY + 40)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_PageDown) scrollTo(contentY + height * 0.9)
            else if (event.key === Qt.Key_PageUp) scrollTo(contentY - height * 0.9)
            else if (event.key === Qt.Key_Home) scrollTo(0)
            else if (event.key === Qt.Key_End) scrollTo(lastY)
            else return
            event.accepted = true
        }

        Column {
            id: column
            width: content.width

            Item { width: 1; height: Sizing.longUnit * 2 }
            Label {
                objectName: "videoDetailTitle"
                Accessible.name: text
                width: parent.width
                text: page.lesson.title
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: page.nearBlack
                font.family: Theme.bodySmall.font.family
                font.pixelSize: Theme.bodySmall.font.pixelSize
                font.bold: true
            }
            Item { width: 1; height: Sizing.longUnit * 1 }
            RowLayout {
                width: parent.width
                spacing: Sizing.shortUnit * 2
                MaterialIcon {
                    objectName: "teacherIcon"
                    Layout.preferredWidth: size
                    Layout.preferredHeight: size
                    name: "person"
                    size: Sizing.shortUnit * 4
                    color: page.grey
                }
                Label {
                    objectName: "videoDetailTeacher"
                    Accessible.name: text
                    Layout.fillWidth: true
                    text: qsTr("by") + ": " + page.lesson.teacher
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    color: page.grey
                    font: Theme.bodySmall.font
                }
            }
            Item { width: 1; height: Sizing.longUnit * 1 }
            RowLayout {
                width: parent.width
                spacing: Sizing.shortUnit * 2
                MaterialIcon {
                    objectName: "dateIcon"
                    Layout.preferredWidth: size
                    Layout.preferredHeight: size
                    name: "calendar_today"
                    size: Sizing.shortUnit * 4
                    color: page.grey
                }
                Label {
                    objectName: "videoDetailDate"
                    Accessible.name: text
                    Layout.fillWidth: true
                    text: qsTr("date") + ": " + page.lesson.lessonDate
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    color: page.grey
                    font: Theme.bodySmall.font
                }
            }
            Item { width: 1; height: Sizing.longUnit * 2 }

            // The player clipped to rounded corners: the area is drawn through a rounded mask.
            Item {
                id: videoArea
                objectName: "videoArea"
                width: parent.width
                height: Sizing.longUnit * 70
                readonly property real radius: Sizing.shortUnit * 2
                layer.enabled: true
                layer.effect: OpacityMask {
                    maskSource: videoMask
                }

                PlatformVideoPlayer {
                    width: parent.width
                    videoUrl: page.lesson.videoUrl
                }
                // Drawn only as the mask's shape.
                Rectangle {
                    id: videoMask
                    anchors.fill: parent
                    radius: videoArea.radius
                    visible: false
                }
            }
            Item { width: 1; height: Sizing.longUnit * 2 }

            Item {
                objectName: "descriptionArea"
                width: parent.width
                height: description.implicitHeight + 2 * description.inset

                // Black at 12 %, blur radius 8, spread 2, no offset.
                RectangularGlow {
                    objectName: "descriptionShadow"
                    anchors.fill: descriptionBox
                    anchors.margins: -2
                    glowRadius: 8
                    spread: 0
                    color: Qt.rgba(0, 0, 0, 0.12)
                    cornerRadius: descriptionBox.radius + 2 + glowRadius
                }
                Rectangle {
                    id: descriptionBox
                    objectName: "descriptionBox"
                    anchors.fill: parent
                    radius: Sizing.shortUnit * 2
                    color: "white"

                    Label {
                        id: description
                        objectName: "videoDetailDescription"
                        Accessible.name: text
                        readonly property real inset: Sizing.shortUnit * 4
                        x: inset
                        y: inset
                        width: parent.width - 2 * inset
                        text: page.lesson.description
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        color: page.nearBlack
                        font.family: Theme.bodyMedium.font.family
                        font.weight: Theme.bodyMedium.font.weight
                        font.pixelSize: Sizing.shortUnit * 4
                    }
                }
            }
            // The shadow below the box stays inside the scrolled area.
            Item { width: 1; height: 12 }
        }
    }
}
