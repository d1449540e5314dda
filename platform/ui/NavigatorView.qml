// Shows the navigator's stack. Named routes fade in or slide down from one full height above;
// pushed pages use the default (fade). Every transition takes 300 ms, linear.
import QtQuick
import QtQuick.Controls
import Brenvale.Kit

StackView {
    id: stack
    objectName: "navigatorView"
    Accessible.name: "navigator"

    readonly property int duration: 300

    // Declared once and handed to the view for each change of the stack.
    readonly property Transition fadeIn: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: stack.duration; easing.type: Easing.Linear }
    }
    readonly property Transition slideDown: Transition {
        NumberAnimation { property: "y"; from: -stack.height; to: 0; duration: stack.duration; easing.type: Easing.Linear }
    }
    readonly property Transition fadeOut: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: stack.duration; easing.type: Easing.Linear }
    }
    readonly property Transition slideUp: Transition {
        NumberAnimation { property: "y"; from: 0; to: -stack.height; duration: stack.duration; easing.type: Easing.Linear }
    }
    // The page underneath stays in place while the new one comes in.
    readonly property Transition stay: Transition {
        PauseAnimation { duration: stack.duration }
    }
    readonly property Transition none: Transition {}

    function enterFor(transition: int): Transition {
        return transition === Navigator.SlideDown ? slideDown : fadeIn
    }
    function exitFor(transition: int): Transition {
        return transition === Navigator.SlideDown ? slideUp : fadeOut
    }

    Connections {
        target: Navigator
        function onPushRequested(routeId, page, properties, transition, replaceAll) {
            // The controllers the page registers while it is made belong to its route.
            Navigator.buildPage(routeId, function() {
                if (replaceAll) {
                    stack.replaceEnter = stack.enterFor(transition)
                    stack.replaceExit = stack.stay
                    return stack.depth > 0 ? stack.replace(null, page, properties) : stack.push(page, properties, StackView.Immediate)
                }
                stack.pushEnter = stack.enterFor(transition)
                stack.pushExit = stack.stay
                return stack.push(page, properties)
            })
        }
        function onPopRequested(transition) {
            stack.popExit = stack.exitFor(transition)
            stack.popEnter = stack.none
            stack.pop()
        }
    }
}
