// Every libmpv option, property and command name the video layer uses, in one place.
#pragma once

namespace platform::mpv {

// Options set before the core starts.
namespace option {
inline constexpr const char* kVideoOutput = "vo";
inline constexpr const char* kVideoOutputLibmpv = "libmpv";
inline constexpr const char* kIdle = "idle";
inline constexpr const char* kKeepOpen = "keep-open";
inline constexpr const char* kTerminal = "terminal";
inline constexpr const char* kConfig = "config";
inline constexpr const char* kLoadScripts = "load-scripts";
inline constexpr const char* kYtdl = "ytdl";
inline constexpr const char* kOsc = "osc";
inline constexpr const char* kStatsOverlay = "load-stats-overlay";
inline constexpr const char* kOsdConsole = "load-osd-console";
inline constexpr const char* kAutoProfiles = "load-auto-profiles";
inline constexpr const char* kInputDefaultBindings = "input-default-bindings";
inline constexpr const char* kTlsVerify = "tls-verify";
inline constexpr const char* kTlsCaFile = "tls-ca-file";
inline constexpr const char* kYes = "yes";
inline constexpr const char* kNo = "no";
}  // namespace option

// Properties, read through observation and written asynchronously.
namespace property {
inline constexpr const char* kPause = "pause";
inline constexpr const char* kSpeed = "speed";
inline constexpr const char* kPlaylistPos = "playlist-pos";
inline constexpr const char* kPlaylistCount = "playlist-count";
inline constexpr const char* kTimePos = "time-pos";
inline constexpr const char* kDuration = "duration";
inline constexpr const char* kVolume = "volume";
inline constexpr const char* kMute = "mute";
inline constexpr const char* kIdleActive = "idle-active";
inline constexpr const char* kEofReached = "eof-reached";
inline constexpr const char* kHardwareDecoding = "hwdec";
inline constexpr const char* kHardwareDecodingAuto = "auto-safe";
inline constexpr const char* kHardwareDecodingOff = "no";
}  // namespace property

// Commands.
namespace command {
inline constexpr const char* kStop = "stop";
inline constexpr const char* kPlaylistClear = "playlist-clear";
inline constexpr const char* kLoadFile = "loadfile";
inline constexpr const char* kAppend = "append";
inline constexpr const char* kPlaylistPrevious = "playlist-prev";
inline constexpr const char* kPlaylistNext = "playlist-next";
inline constexpr const char* kSeek = "seek";
inline constexpr const char* kAbsolute = "absolute";
}  // namespace command

// The level of the core's own messages the layer listens to.
inline constexpr const char* kLogLevel = "error";

}  // namespace platform::mpv
