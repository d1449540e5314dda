// The start screen: an animation centred on an empty page for four seconds, then the home or
// the login screen (decided in SplashFuturePageState).
import QtQuick
import Qt.labs.lottieqt
import Brenvale.Kit
import Brenvale.App

ThemedPage {
    id: page
    objectName: "SplashFuturePage"
    Accessible.name: "SplashFuturePage"

    SplashFuturePageState {
        id: splashState
    }
    Component.onCompleted: splashState.initState()
    Connections {
        // Rebuilds of the page: it picks its animation again by the theme's flag.
        target: Translations
        function onLanguageChanged() { splashState.build() }
    }
    readonly property bool themeDark: Theme.dark
    onThemeDarkChanged: splashState.build()

    LottieAnimation {
        objectName: "splashAnimation"
        Accessible.name: "splash animation"
        Accessible.role: Accessible.Animation
        anchors.centerIn: parent
        source: splashState.animationSource
        width: splashState.animationSize.width
        height: splashState.animationSize.height
        loops: LottieAnimation.Infinite
        autoPlay: true
    }
}
