// A text whose web and e-mail addresses are links: accent blue, underlined, with a pointing
// hand over them. A tap opens the link with the system and does not wait. The keyboard reaches
// the links too: Tab enters the text on its first link (Shift+Tab on its last) and moves from
// link to link before it leaves; Enter or space opens the link it is on.
import QtQuick
import QtQuick.Controls
import Brenvale.Kit

Control {
    id: root
    objectName: "linkifiedText"
    property string text
    property color color: "black"
    readonly property alias linkifier: linkifier
    readonly property Text label: contentItem as Text

    focusPolicy: linkifier.linkCount > 0 ? Qt.TabFocus : Qt.NoFocus
    padding: 0
    Accessible.role: activeFocus && linkifier.focusedLink >= 0 ? Accessible.Link : Accessible.StaticText
    Accessible.name: activeFocus && linkifier.focusedLink >= 0 ? linkifier.linkText(linkifier.focusedLink) : text
    Accessible.onPressAction: linkifier.activateFocused()

    Linkifier {
        id: linkifier
        text: root.text
        focusColor: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.25)
    }

    onActiveFocusChanged: {
        if (!activeFocus)
            linkifier.focusedLink = -1
        else if (linkifier.focusedLink < 0)
            linkifier.focusedLink = focusReason === Qt.BacktabFocusReason ? linkifier.linkCount - 1 : 0
    }
    // Not accepted at the last (first) link: the focus moves on to the next control.
    Keys.onTabPressed: event => {
        event.accepted = linkifier.focusedLink < linkifier.linkCount - 1
        if (event.accepted) linkifier.focusedLink += 1
    }
    Keys.onBacktabPressed: event => {
        event.accepted = linkifier.focusedLink > 0
        if (event.accepted) linkifier.focusedLink -= 1
    }
    Keys.onReturnPressed: linkifier.activateFocused()
    Keys.onEnterPressed: linkifier.activateFocused()
    Keys.onSpacePressed: linkifier.activateFocused()

    contentItem: Text {
        objectName: root.objectName + "_label"
        textFormat: Text.RichText
        text: linkifier.richText
        wrapMode: Text.Wrap
        color: root.color
        font: root.font
        linkColor: linkifier.linkColor
        horizontalAlignment: Text.AlignLeft
        onLinkActivated: link => linkifier.activate(link)

        HoverHandler {
            cursorShape: (parent as Text).linkAt(point.position.x, point.position.y) !== ""
                ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
}
