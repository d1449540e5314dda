/*
 * Drives one libmpv core from the UI thread and mirrors its state into Qt properties. The
 * constructor subscribes to ten properties and installs a wakeup callback that queues drainEvents
 * onto the UI thread, where handleEvent and propertyChanged update the fields and emit a signal
 * only when a value changes. Commands and property writes are sent asynchronously with increasing
 * request ids, and replied() resumes the coroutine suspended on that id in a ReplyAwaiter. open()
 * runs five steps in order, each awaited. OpenSettle and the attach flags let releaseLater wait
 * for opens and the output attachment before shutDown and deleteLater. After shutDown, m_shutDown
 * makes every public entry point return at once.
 */
#include "player.h"

#include <QMetaObject>


#include <cmath>
#include <cstring>
#include <vector>

#include "kit/async.h"
#include "kit/failure.h"
#include "kit/log.h"
#include "video/mpv_names.h"
#include "video/video_controller.h"

namespace platform::video {

namespace {
// Observation ids: the event's reply_userdata names the property.
enum Observed : quint64 {
  // Starting at 1 leaves 0 to the final stop sent by shutDown, for which no waiter is ever
  // registered.
  kObservePause = 1,
  kObserveSpeed,
  kObserveTimePos,
  kObserveDuration,
  kObserveVolume,
  kObserveMute,
  kObservePlaylistPos,
  kObservePlaylistCount,
  kObserveIdle,
  kObserveEof,
};
// Request ids start above the observation ids.
constexpr quint64 kFirstRequest = 1000;
}  // namespace

// MpvCore::create throws before a Player exists, so a failure leaves nothing to release.
std::unique_ptr<Player> Player::create() { return std::unique_ptr<Player>(new Player(MpvCore::create())); }

// The request counter starts at kFirstRequest (1000), not at the header's default of 1, so the
// first request gets id 1000.
Player::Player(std::shared_ptr<MpvCore> core) : m_core(std::move(core)), m_nextRequest(kFirstRequest) {
  const MpvApi& api = m_core->api();
  mpv_handle* handle = m_core->handle();
  namespace p = mpv::property;
  // Each observation makes the core send a property-change event in the given format.
  // propertyChanged matches those events by name, not by these ids.
  api.observeProperty(handle, kObservePause, p::kPause, MPV_FORMAT_FLAG);
  api.observeProperty(handle, kObserveSpeed, p::kSpeed, MPV_FORMAT_DOUBLE);
  api.observeProperty(handle, kObserveTimePos, p::kTimePos, MPV_FORMAT_DOUBLE);
  api.observeProperty(handle, kObserveDuration, p::kDuration, MPV_FORMAT_DOUBLE);
  api.observeProperty(handle, kObserveVolume, p::kVolume, MPV_FORMAT_DOUBLE);
  api.observeProperty(handle, kObserveMute, p::kMute, MPV_FORMAT_FLAG);
  api.observeProperty(handle, kObservePlaylistPos, p::kPlaylistPos, MPV_FORMAT_INT64);
  api.observeProperty(handle, kObservePlaylistCount, p::kPlaylistCount, MPV_FORMAT_INT64);
  api.observeProperty(handle, kObserveIdle, p::kIdleActive, MPV_FORMAT_FLAG);
  api.observeProperty(handle, kObserveEof, p::kEofReached, MPV_FORMAT_FLAG);
  // Messages at the chosen level arrive as log events and supply m_lastError.
  api.requestLogMessages(handle, mpv::kLogLevel);
  // This player is the callback's userdata. shutDown clears the callback before the core is
  // dropped.
  api.setWakeupCallback(handle, &Player::onWakeup, this);
}

Player::~Player() { shutDown(); }

// Several wakeups can queue several drainEvents calls. Any call after the first finds no event and
// returns.
void Player::onWakeup(void* self) {
  // A libmpv thread: the events are read on the UI thread.
  QMetaObject::invokeMethod(static_cast<Player*>(self), &Player::drainEvents, Qt::QueuedConnection);
}

void Player::drainEvents() {
  // A queued drain can still arrive after shutDown, when m_core is already null.
  if (m_shutDown) return;
  while (true) {
    // A timeout of 0 returns at once, so one wakeup empties the whole queue without blocking the
    // UI thread.
    const mpv_event* event = m_core->api().waitEvent(m_core->handle(), 0);
    if (!event || event->event_id == MPV_EVENT_NONE) return;
    handleEvent(*event);
    // A slot reached from handleEvent may shut the player down and reset m_core, so the loop must
    // not call waitEvent again.
    if (m_shutDown) return;
  }
}

void Player::handleEvent(const mpv_event& event) {
  switch (event.event_id) {
  // Both reply kinds carry the request id in reply_userdata.
  case MPV_EVENT_COMMAND_REPLY:
  case MPV_EVENT_SET_PROPERTY_REPLY:
    replied(event.reply_userdata, event.error);
    break;
  case MPV_EVENT_PROPERTY_CHANGE:
    propertyChanged(*static_cast<const mpv_event_property*>(event.data));
    break;
  case MPV_EVENT_START_FILE:
    // Each new file starts with no reason recorded, so an error line names only this file's cause.
    m_lastError.clear();
    break;
  case MPV_EVENT_FILE_LOADED: {
    // playing() is compared before and after the change, so playingChanged fires only on a
    // transition.
    const bool before = playing();
    m_loaded = true;
    updatePlaying(before);
    break;
  }
  case MPV_EVENT_END_FILE: {
    const bool before = playing();
    m_loaded = false;
    updatePlaying(before);
    const auto* end = static_cast<const mpv_event_end_file*>(event.data);
    // Only an error ending is logged. A normal end or a stop stays silent.
    if (end && end->reason == MPV_END_FILE_REASON_ERROR) {
      QString line = QStringLiteral("Error playing video: ") + m_core->errorText(end->error);
      if (!m_lastError.isEmpty()) line += QStringLiteral(" (") + m_lastError + QLatin1Char(')');
      kit::console() << line;
    }
    break;
  }
  case MPV_EVENT_LOG_MESSAGE: {
    // The first reason the core gives; lines that name an address are left out.
    const auto* message = static_cast<const mpv_event_log_message*>(event.data);
    const QString text = QString::fromUtf8(message->text).trimmed();
    // Only the first non-empty line is kept until the next START_FILE. For example, two error
    // lines in a row keep just the first.
    if (m_lastError.isEmpty() && !text.isEmpty() && !text.contains(QLatin1String("://")))
      m_lastError = QString::fromUtf8(message->prefix) + QStringLiteral(": ") + text;
    break;
  }
  default:
    break;
  }
}

// When a property is unavailable (format NONE), the fallbacks apply: flags read false, time-pos
// and duration read 0, speed and volume keep their last value, playlist-pos reads -1 and the count
// reads 0. idle and eof have no signal of their own and reach QML only through playingChanged.
void Player::propertyChanged(const mpv_event_property& property) {
  const bool before = playing();
  const bool present = property.format != MPV_FORMAT_NONE && property.data;
  // libmpv delivers MPV_FORMAT_FLAG as an int.
  const auto flag = [&] { return present && *static_cast<const int*>(property.data) != 0; };
  const auto real = [&](double fallback) { return present ? *static_cast<const double*>(property.data) : fallback; };
  const auto integer = [&](qint64 fallback) { return present ? *static_cast<const int64_t*>(property.data) : fallback; };
  // Both playlist properties share playlistChanged, because hasPrevious and hasNext depend on
  // both.
  const auto set = [](auto& field, auto value, auto signal, Player* self) {
    if (field == value) return;
    field = value;
    Q_EMIT(self->*signal)();
  };
  const QByteArray name(property.name);
  namespace p = mpv::property;
  if (name == p::kPause) set(m_paused, flag(), &Player::pausedChanged, this);
  else if (name == p::kSpeed) set(m_rate, real(m_rate), &Player::rateChanged, this);
  else if (name == p::kTimePos) setPosition(real(0));
  else if (name == p::kDuration) set(m_duration, real(0), &Player::durationChanged, this);
  else if (name == p::kVolume) set(m_volume, real(m_volume), &Player::volumeChanged, this);
  else if (name == p::kMute) set(m_muted, flag(), &Player::mutedChanged, this);
  else if (name == p::kPlaylistPos) set(m_playlistPos, integer(-1), &Player::playlistChanged, this);
  else if (name == p::kPlaylistCount) set(m_playlistCount, integer(0), &Player::playlistChanged, this);
  else if (name == p::kIdleActive) m_idle = flag();
  else if (name == p::kEofReached) m_eof = flag();
  updatePlaying(before);
}

// Example: with 10.0 shown, a report of 10.14 is neither a jump nor a step (floor 40 both times),
// so nothing is emitted. A report of 10.26 gives floor 41 and is shown. A seek to 50 differs by
// more than 0.3 and is shown at once. m_position always follows the core, so jumps are measured
// against the last report, not the shown value.
void Player::setPosition(double position) {
  // The core reports every picture's time; the controls follow in quarter seconds (and at once
  // on a jump), so that the window does not draw a second frame per picture for them.
  const bool jumped = std::abs(position - m_position) > 0.3 || position == 0;
  const bool stepped = std::floor(position * 4) != std::floor(m_shownPosition * 4);
  m_position = position;
  if (!jumped && !stepped) return;
  m_shownPosition = position;
  Q_EMIT positionChanged();
}

void Player::updatePlaying(bool before) {
  if (playing() != before) Q_EMIT playingChanged();
}

quint64 Player::command(const QList<QByteArray>& arguments) {
  // Every request takes a fresh id, whether or not anyone waits for its reply.
  const quint64 id = m_nextRequest++;
  std::vector<const char*> argv;
  for (const QByteArray& argument : arguments) argv.push_back(argument.constData());
  // libmpv's argument array ends with a null pointer.
  argv.push_back(nullptr);
  const int error = m_core->api().commandAsync(m_core->handle(), id, argv.data());
  // A failure is reported through the event loop, not directly, because open() registers its
  // ReplyAwaiter only after this returns. A direct call would find no waiter, and the open would
  // never resume.
  if (error < 0) QMetaObject::invokeMethod(this, [this, id, error] { replied(id, error); }, Qt::QueuedConnection);
  return id;
}

quint64 Player::setFlag(const char* name, bool value) {
  const quint64 id = m_nextRequest++;
  // MPV_FORMAT_FLAG takes a pointer to an int.
  int flag = value ? 1 : 0;
  const int error = m_core->api().setPropertyAsync(m_core->handle(), id, name, MPV_FORMAT_FLAG, &flag);
  if (error < 0) QMetaObject::invokeMethod(this, [this, id, error] { replied(id, error); }, Qt::QueuedConnection);
  return id;
}

quint64 Player::setDouble(const char* name, double value) {
  const quint64 id = m_nextRequest++;
  const int error = m_core->api().setPropertyAsync(m_core->handle(), id, name, MPV_FORMAT_DOUBLE, &value);
  if (error < 0) QMetaObject::invokeMethod(this, [this, id, error] { replied(id, error); }, Qt::QueuedConnection);
  return id;
}

quint64 Player::setInt(const char* name, qint64 value) {
  const quint64 id = m_nextRequest++;
  // Copied into int64_t to match MPV_FORMAT_INT64's pointer type.
  int64_t number = value;
  const int error = m_core->api().setPropertyAsync(m_core->handle(), id, name, MPV_FORMAT_INT64, &number);
  if (error < 0) QMetaObject::invokeMethod(this, [this, id, error] { replied(id, error); }, Qt::QueuedConnection);
  return id;
}

// The waiter is erased and the error stored before resuming. The resumed coroutine runs
// synchronously and takes the error in await_resume.
void Player::replied(quint64 id, int error) {
  // Replies nobody waits for (rate, volume, ...) are dropped.
  const auto waiting = m_replyWaiters.find(id);
  if (waiting == m_replyWaiters.end()) return;
  const std::coroutine_handle<> handle = waiting->second;
  m_replyWaiters.erase(waiting);
  m_replies[id] = error;
  handle.resume();
}

// Only reached through replied's resume, which has just stored this id's entry.
int Player::ReplyAwaiter::await_resume() const {
  const auto reply = player->m_replies.find(id);
  const int error = reply->second;
  player->m_replies.erase(reply);
  return error;
}

QCoro::Task<> Player::run(quint64 id, QString step) {
  const int error = co_await ReplyAwaiter{this, id};
  // libmpv errors are negative. The message names the step, for example "loadfile failed: …".
  if (error < 0) throw kit::AppException(step + QStringLiteral(" failed: ") + m_core->errorText(error));
}

void Player::openSettled() { m_openWaiters.wakeAll(); }

// The open's steps in libmpv terms: stop and clear the playlist, add the address, unpause,
// start the first entry. Kept out of the coroutine (g++ 12 cannot keep braced lists in its frame).
quint64 Player::openStep(int step, const QByteArray& url) {
  namespace c = mpv::command;
  namespace p = mpv::property;
  // loadfile with append puts the address as the only entry of the list just cleared. Setting
  // playlist-pos to 0 then starts that entry, already unpaused. Step 4 falls into the default
  // case.
  switch (step) {
  case 0: return command({c::kStop});
  case 1: return command({c::kPlaylistClear});
  case 2: return command({c::kLoadFile, url, c::kAppend});
  case 3: return setFlag(p::kPause, false);
  default: return setInt(p::kPlaylistPos, 0);
  }
}

QString Player::openStepName(int step) {
  static const char* const names[] = {mpv::command::kStop, mpv::command::kPlaylistClear, mpv::command::kLoadFile,
                                      mpv::property::kPause, mpv::property::kPlaylistPos};
  // The index is clamped to 0..4, the same numbering openStep uses.
  return QString::fromLatin1(names[qBound(0, step, 4)]);
}

// An open always settles, also when a step fails, so that a release waiting for it goes on.
class Player::OpenSettle {
public:
  // The destructor runs when open's coroutine frame ends, whether it completes or throws. Only the
  // last open still running, the one bringing the count to 0, wakes the waiters, through the event
  // loop.
  explicit OpenSettle(int& opening, Player* player) : m_opening(opening), m_player(player) { ++m_opening; }
  ~OpenSettle() {
    if (--m_opening == 0) QMetaObject::invokeMethod(m_player, &Player::openSettled, Qt::QueuedConnection);
  }

private:
  int& m_opening;
  Player* m_player;
};

QCoro::Task<> Player::open(QString url) {
  // Counted before the attach wait, so releaseLater also waits for an open that is still waiting
  // for the output.
  const OpenSettle settle(m_opening, this);
  if (m_attaching) co_await m_attachWaiters.wait();
  const QByteArray address = url.toUtf8();
  // Each step's reply is awaited before the next is sent. A failing step throws and skips the
  // rest.
  for (int step = 0; step < kOpenSteps; ++step) co_await run(openStep(step, address), openStepName(step));
}

void Player::setRate(double rate) {
  // !(rate > 0) also rejects NaN.
  if (!(rate > 0) || m_shutDown) return;
  setDouble(mpv::property::kSpeed, rate);
}

void Player::play() {
  if (m_shutDown) return;
  // At the end of the video, playing starts it again from the beginning.
  if (m_eof) command({mpv::command::kSeek, "0", mpv::command::kAbsolute});
  setFlag(mpv::property::kPause, false);
}

void Player::pause() {
  if (!m_shutDown) setFlag(mpv::property::kPause, true);
}

// playing() rather than paused() decides, so an idle or finished player goes to play(), which
// restarts it.
void Player::playOrPause() { playing() ? pause() : play(); }

void Player::seek(double seconds) {
  if (m_shutDown) return;
  // Negative times become 0. Formatting with 'f' and 3 decimals turns 12.3456 into "12.346".
  command({mpv::command::kSeek, QByteArray::number(qMax(0.0, seconds), 'f', 3), mpv::command::kAbsolute});
}

void Player::setVolume(double volume) {
  if (!m_shutDown) setDouble(mpv::property::kVolume, qBound(0.0, volume, 100.0));
}

void Player::setMuted(bool muted) {
  if (!m_shutDown) setFlag(mpv::property::kMute, muted);
}

// hasPrevious and hasNext use the mirrored playlist values, which follow the core's events.
void Player::previous() {
  if (!m_shutDown && hasPrevious()) command({mpv::command::kPlaylistPrevious});
}

void Player::next() {
  if (!m_shutDown && hasNext()) command({mpv::command::kPlaylistNext});
}

// Called by VideoController. open() and releaseLater wait on m_attachWaiters until attachFinished.
void Player::attachStarted(VideoController* controller) {
  m_controller = controller;
  m_attaching = true;
}

void Player::attachFinished() {
  m_attaching = false;
  m_attachWaiters.wakeAll();
}

void Player::release(std::unique_ptr<Player> player) {
  // The raw pointer lives until releaseLater calls deleteLater. A null player is ignored.
  if (player) kit::startDetached(releaseLater(player.release()));
}

QCoro::Task<> Player::releaseLater(Player* player) {
  // The open's steps, and the output's attachment, run on this player until they settle.
  while (player->m_attaching) co_await player->m_attachWaiters.wait();
  while (player->m_opening > 0) co_await player->m_openWaiters.wait();
  // After this, the destructor's own shutDown call returns at once.
  player->shutDown();
  player->deleteLater();
}

void Player::shutDown() {
  if (m_shutDown) return;
  m_shutDown = true;
  const MpvApi& api = m_core->api();
  // Cleared first so that no further drainEvents calls are queued onto a player that is going
  // away.
  api.setWakeupCallback(m_core->handle(), nullptr, nullptr);
  const char* stop[] = {mpv::command::kStop, nullptr};
  // Sent with id 0, so its reply is never awaited.
  api.commandAsync(m_core->handle(), 0, stop);
  // The output goes with the player; the core itself goes once the render side lets go of it.
  if (m_controller) m_controller->releaseOutput();
  m_core.reset();
}

}  // namespace platform::video
