// A dialog lies in the window's overlay, outside the shell that carries the theme to the
// Material controls: it takes the theme's colours itself.
import QtQuick
import QtQuick.Controls.Material as M
import Brenvale.Kit

M.Dialog {
    M.Material.theme: Theme.dark ? M.Material.Dark : M.Material.Light
    M.Material.primary: Theme.primary
    M.Material.accent: Theme.secondary
}
