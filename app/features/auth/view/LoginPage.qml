// The login screen: logo, welcome line, the two fields of the login form and the login button
// (the loading animation while a sign-in is under way). Everything that changes lives in the
// registered LoginController, so a rebuilt page shows what was typed.
import QtQuick
import QtQuick.Controls
import Brenvale.Kit
import Brenvale.App

Page {
    id: page
    objectName: "LoginPage"
    Accessible.name: "LoginPage"

    // Registered while the route is built, so it belongs to "/loginView".
    readonly property LoginController controller: LoginScreen.registerController()

    // A build of the page re-reads what it shows from outside (the stored language).
    property int builds: 0
    function rebuild() {
        // Without a language the interface is being taken down: nothing to show any more.
        if (Translations.language.length > 0) builds += 1
    }
    Connections {
        target: Translations
        // After the language change has been stored.
        function onLanguageChanged() { afterLanguage.restart() }
    }
    Connections {
        target: Sizing
        function onChanged() { page.rebuild() }
    }
    // Once the events under way are done.
    Timer {
        id: afterLanguage
        interval: 0
        onTriggered: page.rebuild()
    }

    Flickable {
        id: scroll
        objectName: "loginScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: scroll.width

            HeightSizedBox { height: 60 }
            Image {
                objectName: "loginLogo"
                Accessible.name: "logo"
                Accessible.role: Accessible.Graphic
                anchors.horizontalCenter: parent.horizontalCenter
                source: page.builds >= 0 ? LoginScreen.logoSource() : ""
                width: 250
                height: implicitWidth > 0 ? implicitHeight * width / implicitWidth : 0
                fillMode: Image.PreserveAspectFit
            }
            Text {
                objectName: "loginWelcome"
                Accessible.name: text
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width - 40)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("welcome_brenvale_school")
                color: Theme.bodySmall.color
                font: Theme.bodySmall.font
            }
            HeightSizedBox { height: 60 }
            InputFormFiled {
                id: personalIdField
                objectName: "personalIdField"
                width: parent.width
                hintLabel: qsTr("personal_id")
                fieldIcon: "person"
                inputKind: Qt.ImhNone
                maskInput: false
                inputController: page.controller.personalIdController
                inputCheck: function(text) { return LoginScreen.checkPersonalId(text) }
                onInputChanged: (text) => { page.controller.personalId = text }
                formKey: page.controller.loginFormKey
                KeyNavigation.tab: passwordField.field
            }
            HeightSizedBox { height: 30 }
            InputFormFiled {
                id: passwordField
                objectName: "passwordField"
                width: parent.width
                hintLabel: qsTr("password")
                fieldIcon: "lock"
                inputKind: Qt.ImhNone
                maskInput: !page.controller.isPasswordVisible
                inputController: page.controller.passwordController
                inputCheck: function(text) { return LoginScreen.checkPassword(text) }
                onInputChanged: (text) => { page.controller.password = text }
                formKey: page.controller.loginFormKey
                trailingControl: Tappable {
                    objectName: "passwordEye"
                    text: page.controller.isPasswordVisible ? KitTexts.hidePassword : KitTexts.showPassword
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: width / 2
                    MaterialIcon {
                        objectName: "passwordEyeIcon"
                        anchors.centerIn: parent
                        name: page.controller.isPasswordVisible ? "visibility_off" : "visibility"
                        color: Theme.secondary
                    }
                    onClicked: page.controller.isPasswordVisible = !page.controller.isPasswordVisible
                }
            }
            HeightSizedBox { height: 60 }
            Item {
                objectName: "loginButtonArea"
                Accessible.ignored: true
                width: parent.width
                height: page.controller && page.controller.isLoading ? loading.height : button.height

                Loader {
                    id: loading
                    objectName: "loginLoading"
                    active: page.controller.isLoading
                    visible: active
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Sizing.shortUnit * 30
                    height: LoginScreen.loadingAnimationSize.width > 0
                            ? width * LoginScreen.loadingAnimationSize.height / LoginScreen.loadingAnimationSize.width : width
                    sourceComponent: LoopingAnimation {
                        objectName: "loginLoadingAnimation"
                        source: LoginScreen.loadingAnimation
                        naturalSize: LoginScreen.loadingAnimationSize
                    }
                }
                Tappable {
                    id: button
                    objectName: "loginButton"
                    text: qsTr("login")
                    visible: !page.controller.isLoading
                    enabled: visible
                    width: parent.width
                    height: 50
                    // The bar draws the look; the ring goes round the bar, not the whole row.
                    feedback: false
                    focusRing: false
                    contentItem: AuthButtonWidget {
                        text: qsTr("login")
                    }
                    background: Rectangle {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        anchors.topMargin: -4
                        anchors.bottomMargin: -4
                        radius: 14
                        color: "transparent"
                        border.width: button.visualFocus ? 2 : 0
                        border.color: Theme.focusRingColor
                    }
                    onClicked: page.controller.startLogin()
                }
            }
            HeightSizedBox { height: 30 }
        }
    }
}
