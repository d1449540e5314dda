// A list that can be pulled down to refresh: pulling its content down past `threshold` and
// letting go asks `control` (a kit::RefreshControl) for a refresh; its indicator shows above
// the content until the owner reports the refresh completed. Pulling up for more is not offered.
// The content fills the list's height; a scrolling part inside it scrolls on its own.
import QtQuick
import QtQuick.Controls
import Brenvale.Kit

Flickable {
    id: list
    objectName: "refreshList"
    Accessible.name: "refreshList"

    property RefreshControl control
    property bool enablePullDown: true
    property real threshold: 64
    readonly property bool refreshing: control ? control.refreshing : false
    readonly property real indicatorSize: 40
    readonly property real indicatorSpace: indicatorSize + 16
    // How far the content is pulled below its resting place.
    readonly property real pulled: Math.max(0, -contentY - topMargin)
    default property alias content: holder.data

    clip: true
    contentWidth: width
    contentHeight: height
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: enablePullDown ? Flickable.DragOverBounds : Flickable.StopAtBounds
    boundsMovement: Flickable.FollowBoundsBehavior
    // Room for the indicator while a refresh runs.
    topMargin: refreshing ? indicatorSpace : 0
    onTopMarginChanged: if (!dragging) returnToBounds()

    onDragEnded: {
        if (enablePullDown && control && !refreshing && pulled > threshold) control.requestRefresh()
    }

    Item {
        id: holder
        objectName: "refreshListContent"
        width: list.width
        height: list.height
    }

    BusyIndicator {
        objectName: "refreshIndicator"
        Accessible.name: "refreshing"
        width: list.indicatorSize
        height: list.indicatorSize
        x: (list.width - width) / 2
        y: -list.indicatorSpace + (list.indicatorSpace - height) / 2
        running: visible
        // Shown while a refresh runs, and while pulling, once the pull would start one.
        visible: list.refreshing || (list.dragging && list.pulled > list.threshold)
    }
}
