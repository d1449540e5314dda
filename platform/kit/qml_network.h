// Network access of the QML engine (pictures loaded from record addresses): the same TLS trust as
// the back-end client, so a local back-end's certificate named by $BRENVALE_CA_FILE is trusted for
// pictures too. Certificate checks stay on.
#pragma once

class QQmlEngine;

namespace kit {

// Idempotent per engine; must run before the engine loads its first remote picture.
void installQmlNetworkAccess(QQmlEngine* engine);

}  // namespace kit
