// The start screen: an animation centred on an empty page for four seconds, then the home or
// the login screen (decided in SplashFuturePageState).
import QtQuick
import QtQuick.Controls
import Brenvale.Kit
import Brenvale.App

Page {
    id: page
    objectName: "SplashFuturePage"
    Accessible.name: "SplashFuturePage"

    SplashFuturePageState {
        id: splashState
    }
    Component.onCompleted: splashState.initState()
    Connections {
        // A language change rebuilds every page: the animation is picked again by the theme's
        // flag. A theme change alone does not rebuild this page.
        target: Translations
        function onLanguageChanged() { splashState.build() }
    }

    LoopingAnimation {
        objectName: "splashAnimation"
        Accessible.name: "splash animation"
        anchors.centerIn: parent
        source: splashState.animationSource
        naturalSize: splashState.naturalSize
        width: splashState.animationSize.width
        height: splashState.animationSize.height
    }
}
