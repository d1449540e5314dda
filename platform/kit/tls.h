// TLS trust for the school back-end and the pictures its records name: the system's authorities
// plus, for development and tests, those of the PEM file that $BRENVALE_CA_FILE names.
// Certificate checks are never switched off.
#pragma once

#include <QSslConfiguration>

namespace kit {

// Safe to call from any thread; the PEM file is read once per file name, not per request.
[[nodiscard]] QSslConfiguration trustedSslConfiguration();

}  // namespace kit
