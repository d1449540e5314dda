// The subjects of the class: the loading animation while the request runs, the empty animation
// with "no_data" when it failed, else the grid. The grid has 2 columns of square tiles, or 4 of
// tiles 1.5 times as wide as high in a desktop window; it switches while the window is resized.
// Each tile takes the keyboard focus in turn and opens its subject on Enter or space.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brenvale.Kit

Item {
    id: subjectsArea
    objectName: "subjectsArea"
    Accessible.name: qsTr("subjects")

    property RequestArea request
    property url loadingSource
    property url emptySource
    signal subjectTapped(int index)

    readonly property bool desktop: Sizing.isDesktop
    readonly property int columns: desktop ? 4 : 2
    readonly property real tileRatio: desktop ? 1.5 : 1.0
    readonly property real gap: Sizing.shortUnit * 4

    LoopingAnimation {
        objectName: "subjectsLoading"
        Accessible.name: "loading subjects"
        anchors.centerIn: parent
        width: 200
        height: 200
        visible: !!subjectsArea.request && subjectsArea.request.loading
        source: subjectsArea.loadingSource
    }

    Column {
        objectName: "subjectsFailed"
        anchors.centerIn: parent
        visible: !!subjectsArea.request && subjectsArea.request.failed
        spacing: 8
        LoopingAnimation {
            objectName: "subjectsEmptyAnimation"
            Accessible.name: qsTr("no_data")
            anchors.horizontalCenter: parent.horizontalCenter
            width: 250
            height: 250
            source: subjectsArea.emptySource
        }
        Label {
            objectName: "noData"
            Accessible.name: text
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("no_data")
            color: Theme.onBackground
            font: Theme.bodySmall.font
        }
    }

    GridView {
        id: grid
        objectName: "subjectGrid"
        Accessible.name: qsTr("subjects")
        visible: !!subjectsArea.request && subjectsArea.request.finished
        // The trailing gap of the last column lies outside the area.
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: -subjectsArea.gap
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Tiles out of sight exist too, so Tab reaches every one of them.
        cacheBuffer: Math.max(0, height * 2)
        model: visible ? subjectsArea.request.data : []
        cellWidth: width / subjectsArea.columns
        cellHeight: (cellWidth - subjectsArea.gap) / subjectsArea.tileRatio + subjectsArea.gap
        readonly property int columns: subjectsArea.columns

        delegate: Item {
            id: cell
            required property int index
            required property var modelData
            // The tile's own measures, from the window: the gap and the picture's size.
            readonly property real gap: Sizing.shortUnit * 4
            readonly property real pictureWidth: Sizing.isDesktop ? Sizing.shortUnit * 15 : Sizing.shortUnit * 20
            readonly property real pictureHeight: Sizing.isDesktop ? Sizing.longUnit * 10 : Sizing.longUnit * 15
            objectName: "subjectCell_" + index
            width: (GridView.view as GridView).cellWidth
            height: (GridView.view as GridView).cellHeight

            Tappable {
                id: tile
                objectName: "subjectTile_" + cell.index
                text: cell.modelData.subjectName
                anchors.left: parent.left
                anchors.top: parent.top
                width: parent.width - cell.gap
                height: parent.height - cell.gap
                radius: 12
                ringColor: Theme.onSecondary
                // The area's signal: the one thing of the outside a tile uses.
                onClicked: subjectsArea.subjectTapped(cell.index)
                // A tile that takes the focus comes into sight.
                onActiveFocusChanged: if (activeFocus) cell.GridView.view.positionViewAtIndex(cell.index, GridView.Contain)
                background: Rectangle {
                    objectName: "subjectTileBackground_" + cell.index
                    radius: 12
                    color: Theme.secondary
                }

                Column {
                    objectName: "subjectTap_" + cell.index
                    anchors.centerIn: parent
                    spacing: 4
                    Image {
                        objectName: "subjectPicture_" + cell.index
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: cell.pictureWidth
                        height: cell.pictureHeight
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        // A picture that does not load leaves its place empty.
                        source: cell.modelData.icon
                    }
                    Label {
                        objectName: "subjectName_" + cell.index
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: cell.modelData.subjectName
                        color: Theme.onSecondary
                        font: Theme.bodySmall.font
                    }
                }
            }
        }
    }
}
