// The authorities the player's TLS (ffmpeg's, inside libmpv) trusts: the same as the client's.
#pragma once

#include <QString>

namespace platform::video {

// A PEM file with the system's authorities plus those of $BRENVALE_CA_FILE, made once per CA
// file name and kept for the run; empty when no extra file is named (the TLS library then uses
// the system's authorities itself) or when the bundle cannot be written.
[[nodiscard]] QString tlsCaBundle();

}  // namespace platform::video
