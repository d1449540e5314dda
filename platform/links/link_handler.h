// Opening a link with the system: the desktop's URL opener over "LinkOpenerChannel", and the
// handler that the linkified texts run on a tap.
#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

namespace links {

// Asks the system's URL opener to open url in its default way; true when it did. Fails with
// MissingPluginException when nobody answers and PlatformException when the opener reports
// a failure of its own.
QCoro::Task<bool> launchUrl(QUrl url);

// Parses target as a URI (kit::FormatError when it is none) and opens it; fails with
// "Exception: Could not launch <target>" when the system did not open it.
QCoro::Task<> openLink(QString target);

}  // namespace links
