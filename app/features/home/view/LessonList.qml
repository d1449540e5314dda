// The lesson cards of one answer, collapsed at first; a card keeps its look when it scrolls
// out of sight and back. Keyboard users reach the cards below the fold one after the other.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brenvale.App

ListView {
    id: list
    required property SubjectContentPageState pageState
    objectName: "lessonList"
    Accessible.name: pageState.subjectName
    Accessible.role: Accessible.List
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: pageState.body.data
    // Which cards are open, so a card that scrolls out and back in keeps its look.
    property var openCards: ({})
    ScrollBar.vertical: ScrollBar {}

    delegate: LessonCard {
        required property int index
        required property var modelData
        objectName: "lessonCell_" + index
        width: ListView.view.width
        cardIndex: index
        lesson: modelData
        expanded: list.openCards[index] === true
        subtitle: list.pageState.subtitle(qsTr("teacher"), modelData.teacher, modelData.videoDuration)
        onToggled: open => list.openCards[index] = open
        onWatch: list.pageState.watch(index)
        onFocusReached: list.positionViewAtIndex(index, ListView.Contain)
    }
}
