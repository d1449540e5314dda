// The subjects of the class: the loading animation while the request runs, the empty animation
// with "no_data" when it failed, else the grid. The grid has 2 columns of square tiles, or 4 of
// tiles 1.5 times as wide as high in a desktop window; it switches while the window is resized.
import QtQuick
import QtQuick.Controls
import Qt.labs.lottieqt
import Brenvale.Kit
import Brenvale.App

Item {
    id: subjectsArea
    objectName: "subjectsArea"
    Accessible.name: "subjects"

    property QtObject request  // a kit::RequestArea
    property url loadingSource
    property url emptySource
    signal subjectTapped(int index)

    readonly property bool desktop: Sizing.isDesktop
    readonly property int columns: desktop ? 4 : 2
    readonly property real tileRatio: desktop ? 1.5 : 1.0
    readonly property real gap: Sizing.shortUnit * 4
    readonly property real pictureWidth: desktop ? Sizing.shortUnit * 15 : Sizing.shortUnit * 20
    readonly property real pictureHeight: desktop ? Sizing.longUnit * 10 : Sizing.longUnit * 15

    LottieAnimation {
        objectName: "subjectsLoading"
        Accessible.name: "loading subjects"
        anchors.centerIn: parent
        width: 200
        height: 200
        visible: !!subjectsArea.request && subjectsArea.request.loading
        source: subjectsArea.loadingSource
        loops: LottieAnimation.Infinite
        autoPlay: true
    }

    Column {
        objectName: "subjectsFailed"
        anchors.centerIn: parent
        visible: !!subjectsArea.request && subjectsArea.request.failed
        spacing: 8
        LottieAnimation {
            objectName: "subjectsEmptyAnimation"
            Accessible.name: "no subjects"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 250
            height: 250
            source: subjectsArea.emptySource
            loops: LottieAnimation.Infinite
            autoPlay: true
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
        Accessible.name: "subject grid"
        visible: !!subjectsArea.request && subjectsArea.request.finished
        // The trailing gap of the last column lies outside the area.
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: -subjectsArea.gap
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: visible ? subjectsArea.request.data : []
        cellWidth: width / subjectsArea.columns
        cellHeight: (cellWidth - subjectsArea.gap) / subjectsArea.tileRatio + subjectsArea.gap
        readonly property int columns: subjectsArea.columns

        delegate: Item {
            objectName: "subjectCell_" + index
            width: grid.cellWidth
            height: grid.cellHeight

            Rectangle {
                objectName: "subjectTile_" + index
                Accessible.name: modelData.subjectName
                Accessible.role: Accessible.Button
                anchors.left: parent.left
                anchors.top: parent.top
                width: parent.width - subjectsArea.gap
                height: parent.height - subjectsArea.gap
                radius: 12
                color: Theme.secondary

                Column {
                    anchors.centerIn: parent
                    spacing: 4
                    Image {
                        objectName: "subjectPicture_" + index
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: subjectsArea.pictureWidth
                        height: subjectsArea.pictureHeight
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        // A picture that does not load leaves its place empty.
                        source: modelData.icon
                    }
                    Label {
                        objectName: "subjectName_" + index
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData.subjectName
                        color: Theme.onSecondary
                        font: Theme.bodySmall.font
                    }
                }
                MouseArea {
                    objectName: "subjectTap_" + index
                    anchors.fill: parent
                    onClicked: subjectsArea.subjectTapped(index)
                }
            }
        }
    }
}
