// The engine's C interface against the real Qt Quick engine, offscreen, with a tiny module.
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace {

using Bytes = std::vector<uint8_t>;


// A controller made from the test module, released at the end of the test.
struct Made {
  // Null after release(); moduleWithoutEngine and viewOfNoSizeFails show that Create still gives a
  // controller when the module or the view cannot be made.
  EngineViewControllerRef controller = nullptr;
  // Owns the argument strings whose c_str() pointers args holds, so argStore must not change after
  // the constructor fills args.
  std::vector<std::string> argStore;
  std::vector<const char*> args;

  // A null routine runs main, as does an empty one (entryRoutine); width and height are physical
  // pixels, so at a device pixel ratio of 2 a 400 x 300 view is 200 x 150 logical.
  Made(const std::string& module, const char* routine, std::vector<std::string> arguments = {},
       int width = 400, int height = 300)
      : argStore(std::move(arguments)) {
    // Only the pointers go in, with their count; entryRoutine checks that the module still sees
    // argv[argc] as null.
    for (const auto& a : argStore) args.push_back(a.c_str());
    // Relative on purpose: entryRoutine expects the module to report it resolved against the
    // program's folder.
    const std::string assets = "data/" ENGINE_ASSET_FOLDER_NAME;
    // Fields in order: asset folder, ICU data file, module path, routine, argv, argc. desc and
    // assets are locals, valid for the duration of the Create call.
    EngineProjectDesc desc{assets.c_str(), "data/icudtl.dat", module.c_str(), routine,
                           args.data(), args.size()};
    controller = EngineViewControllerCreate(width, height, &desc);
  }
  // Every test ends with its controller destroyed, so no engine outlives the test that made it.
  ~Made() { release(); }
  // Idempotent: nulling after destroying lets a test release early (releaseSettlesPendingCalls)
  // while the destructor still runs later.
  void release() {
    if (controller) EngineViewControllerDestroy(controller);
    controller = nullptr;
  }
  // Null when the module or its routine could not be loaded.
  EngineRef engine() const { return EngineViewControllerGetEngine(controller); }
  // Null when the view has a zero size.
  EngineViewRef view() const { return EngineViewControllerGetView(controller); }
  // The registrar name does not matter here: registrarIsKeptPerName shows that every registrar of
  // one engine hands out the same messenger.
  EngineMessengerRef messenger() const {
    return EnginePluginRegistrarGetMessenger(EngineGetPluginRegistrar(engine(), "TestPlugin"));
  }
};

// Collects replies in arrival order; one instance may gather the replies of several calls, so
// tests compare against counts rather than call order unless order is what they test.
struct Replies {
  std::vector<std::string> got;
  std::vector<QThread*> threads;  // where each reply ran
  // Copies by size, not up to a zero, so a reply such as the three bytes a, zero, b stays whole;
  // threads records where each reply ran for the UI-thread check.
  static void reply(const uint8_t* bytes, size_t size, void* self) {
    static_cast<Replies*>(self)->got.emplace_back(reinterpret_cast<const char*>(bytes), size);
    static_cast<Replies*>(self)->threads.push_back(QThread::currentThread());
  }
};

// Answers from a thread of its own, as a plugin with slow work does.
void postFromWorker(EngineMessengerRef messenger, EngineResponseHandle response,
                    const std::vector<std::string>& answers) {
  // Captures by reference, which holds only because join() comes before the function returns; the
  // answers are posted in order, so a second one tests dropping.
  std::thread worker([&] {
    for (const std::string& answer : answers)
      EngineMessengerPostResponse(messenger, response,
                                  reinterpret_cast<const uint8_t*>(answer.data()), answer.size());
  });
  // When join returns the posts are made but, as the threaded tests check, their replies have not
  // run yet: they still wait in the event loop.
  worker.join();
}

// Records the messages a handler receives; answers them with `answer` unless told to hold.
struct Recorder {
  // Message payloads in arrival order, kept by size so embedded zeros survive.
  std::vector<std::string> received;
  // Handles kept unanswered while hold is set, for the test or a worker to answer later.
  std::vector<EngineResponseHandle> held;
  bool hold = false;
  std::string answer;
  // If, right after SendResponse returns, watched already has a reply, the reply ran synchronously
  // inside it.
  const Replies* watched = nullptr;  // replies that must not arrive inside SendResponse
  bool replyRanInside = false;
  // The channel is ignored: each Recorder is registered on one channel and tests tell them apart
  // by instance.
  static void handle(EngineMessengerRef messenger, const char*, const uint8_t* message,
                     size_t size, EngineResponseHandle response, void* self) {
    auto* r = static_cast<Recorder*>(self);
    r->received.emplace_back(reinterpret_cast<const char*>(message), size);
    if (r->hold) {
      r->held.push_back(response);
      return;
    }
    // An empty answer sends zero bytes, which the replies test expects to arrive as an empty
    // reply.
    EngineMessengerSendResponse(messenger, response,
                                reinterpret_cast<const uint8_t*>(r->answer.data()),
                                r->answer.size());
    // Checked only after the call returns, so a reply delivered later through the event loop
    // leaves replyRanInside false.
    if (r->watched && !r->watched->got.empty()) r->replyRanInside = true;
  }
};

// With replies null no callback is passed and the call expects no answer; otherwise replies must
// outlive the reply.
void send(EngineMessengerRef messenger, const char* channel, const std::string& text,
          Replies* replies) {
  EngineMessengerSend(messenger, channel, reinterpret_cast<const uint8_t*>(text.data()),
                      text.size(), replies ? &Replies::reply : nullptr, replies);
}

// Target of the one-shot next-frame callback; runs counts how many frames fired it.
struct Counter {
  int runs = 0;
  static void run(void* self) { ++static_cast<Counter*>(self)->runs; }
};

// Waits until everything posted to the event loop so far has run: a draw that ForceRedraw
// queued for a hidden view (drawn there and then) or a reply queued before it.
bool postedSoFarHasRun() {
  // Queued events run in posting order, so once this lambda has run everything posted earlier has
  // run too; gives up after five seconds.
  bool ran = false;
  QObject sentinel;
  QMetaObject::invokeMethod(&sentinel, [&ran] { ran = true; }, Qt::QueuedConnection);
  return QTest::qWaitFor([&ran] { return ran; }, 5000);
}

// The Made argument is not used; the window is found from the application's window list alone.
QQuickWindow* windowOf(const Made&) {
  // The newest QQuickWindow is the view just made.
  QQuickWindow* found = nullptr;
  // Each QQuickWindow overwrites found and other windows are skipped, so the last one listed wins;
  // null when there is none.
  for (QWindow* w : QGuiApplication::allWindows()) {
    if (auto* q = qobject_cast<QQuickWindow*>(w)) found = q;
  }
  return found;
}

}  // namespace

// Each test builds its own controller through Made, so handlers, callbacks and windows never carry
// over from one test to the next.
class EngineTest : public QObject {
  Q_OBJECT

private:
  // A path given at build time; relativeModulePathResolvesAgainstProgramFolder turns it into a
  // relative one.
  std::string modulePath() const { return TEST_MODULE_PATH; }

  // What the module's entry routine sent on "test/entry".
  nlohmann::json entryReport(const Made& made) {
    // The module sends during creation, before this handler exists; catching it relies on delivery
    // through the event loop, which handlerAnswersThroughTheEventLoop checks.
    Recorder recorder;
    EngineMessengerSetHandler(made.messenger(), "test/entry", &Recorder::handle, &recorder);
    // A null json on timeout lets callers tell "never ran" from a report.
    if (!QTest::qWaitFor([&] { return !recorder.received.empty(); }, 5000)) return nullptr;
    // Removed before returning because recorder is a local that the messenger must not call again.
    EngineMessengerSetHandler(made.messenger(), "test/entry", nullptr, nullptr);
    return nlohmann::json::parse(recorder.received.front());
  }

private slots:
  // Rows cover a null routine, an empty but non-null routine (both run main) and a named one with
  // a blank argument, an empty one and non-ASCII bytes.
  void entryRoutine_data() {
    QTest::addColumn<QString>("routine");
    QTest::addColumn<bool>("nullRoutine");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("null runs main") << QString() << true << "main" << QStringList();
    QTest::newRow("empty runs main") << QString() << false << "main" << QStringList{"--x"};
    QTest::newRow("named routine") << "other" << false << "other"
                                   << QStringList{"a", "with blank", "", "\xd8\xb9"};
  }
  void entryRoutine() {
    QFETCH(QString, routine);
    QFETCH(bool, nullRoutine);
    QFETCH(QString, expected);
    QFETCH(QStringList, arguments);
    std::vector<std::string> args;
    // toStdString gives UTF-8, which is what the module reports back.
    for (const QString& a : arguments) args.push_back(a.toStdString());
    const std::string name = routine.toStdString();
    // name stays alive until Made is built; for the empty row its c_str() is an empty, non-null
    // string.
    Made made(modulePath(), nullRoutine ? nullptr : name.c_str(), args);
    QVERIFY(made.engine());
    QVERIFY(made.view());

    const nlohmann::json report = entryReport(made);
    QVERIFY2(!report.is_null(), "the entry routine never ran");
    QCOMPARE(QString::fromStdString(report["routine"]), expected);
    // Compared whole, so order, an empty argument and the non-ASCII bytes must all pass through
    // unchanged.
    QCOMPARE(report["args"].get<std::vector<std::string>>(), args);
    QVERIFY(report["argvTerminated"].get<bool>());
    // Expected as an absolute, cleaned path under the program's folder, whatever the working
    // directory.
    const QString assets = QDir(QCoreApplication::applicationDirPath())
                               .absoluteFilePath("data/" ENGINE_ASSET_FOLDER_NAME);
    QCOMPARE(QString::fromStdString(report["assetFolder"]), QDir::cleanPath(assets));
  }

  void relativeModulePathResolvesAgainstProgramFolder() {
    // Run from another working directory: only the program's folder may matter.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    // Changed before creation so that a resolution against the working directory would find
    // nothing.
    QDir::setCurrent(elsewhere.path());
    // Relative to the program's folder, so it only works when the engine resolves against that
    // folder.
    const std::string relative = QDir(QCoreApplication::applicationDirPath())
                                     .relativeFilePath(QString::fromStdString(modulePath()))
                                     .toStdString();
    Made made(relative, nullptr);
    // Restored before any QVERIFY, so a failure cannot leave the working directory changed for
    // later tests.
    QDir::setCurrent(before);
    QVERIFY(made.engine());
    QCOMPARE(QString::fromStdString(entryReport(made)["routine"]), QStringLiteral("main"));
  }

  void rootItemFillsTheView() {
    Made made(modulePath(), nullptr, {}, 320, 200);
    QVERIFY(!entryReport(made).is_null());
    QQuickWindow* window = windowOf(made);
    QVERIFY(window);
    auto* root = window->contentItem()->findChild<QQuickItem*>("testModuleRoot");
    QVERIFY(root);
    // The view is asked for in physical pixels: at a ratio of 2 a 320 x 200 view gives a 160 x 100
    // root.
    const qreal ratio = window->devicePixelRatio();
    QCOMPARE(root->size(), QSizeF(std::round(320 / ratio), std::round(200 / ratio)));
    window->resize(500, 250);
    // QTRY because the root follows the window's size asynchronously; the resize is in logical
    // pixels.
    QTRY_COMPARE(root->size(), QSizeF(500, 250));
  }

  // Four ways to have no engine: no file, a source file instead of a library, the real module
  // without the named routine, and an empty path.
  void moduleWithoutEngine_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("routine");
    QTest::newRow("missing file") << "no/such/module.so" << QString();
    QTest::newRow("not a library") << QString(__FILE__) << QString();
    QTest::newRow("missing routine") << QString(TEST_MODULE_PATH) << "absent";
    QTest::newRow("no module given") << QString() << QString();
  }
  void moduleWithoutEngine() {
    QFETCH(QString, module);
    QFETCH(QString, routine);
    const std::string r = routine.toStdString();
    // An empty routine column means a null routine, that is main.
    Made made(module.toStdString(), routine.isEmpty() ? nullptr : r.c_str());
    QVERIFY(made.controller);
    QVERIFY(!made.engine());
    QVERIFY(made.view());  // the view exists; only the engine is missing
    EngineViewControllerForceRedraw(made.controller);  // harmless without an engine
  }

  // A zero width alone is enough for the controller to come back without a view.
  void viewOfNoSizeFails() {
    Made made(modulePath(), nullptr, {}, 0, 300);
    QVERIFY(made.controller);
    QVERIFY(!made.view());
  }

  // Shows that both the handler call and its reply go through the event loop rather than running
  // inside Send or SendResponse.
  void handlerAnswersThroughTheEventLoop() {
    Made made(modulePath(), nullptr);
    Recorder recorder;
    recorder.answer = R"({"result":42})";
    EngineMessengerSetHandler(made.messenger(), "calc", &Recorder::handle, &recorder);
    Replies replies;
    recorder.watched = &replies;
    send(made.messenger(), "calc", R"({"method":"answer","args":null})", &replies);
    // Send has returned, so a handler that ran synchronously would already have recorded the
    // message.
    QVERIFY2(recorder.received.empty(), "the handler ran inside Send");
    QTRY_COMPARE(replies.got.size(), size_t(1));
    QVERIFY2(!recorder.replyRanInside, "the reply ran inside SendResponse");
    QCOMPARE(recorder.received, std::vector<std::string>{R"({"method":"answer","args":null})"});
    QCOMPARE(replies.got[0], recorder.answer);
  }

  // With no handler and with an empty answer the caller still gets exactly one, empty, reply;
  // other answers pass through byte for byte.
  void replies_data() {
    QTest::addColumn<bool>("withHandler");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("no handler") << false << QByteArray() << QByteArray();
    QTest::newRow("empty answer") << true << QByteArray() << QByteArray();
    QTest::newRow("error passes through")
        << true << QByteArray(R"({"error":{"code":"bad","message":null,"details":[1]}})")
        << QByteArray(R"({"error":{"code":"bad","message":null,"details":[1]}})");
    QTest::newRow("bytes with a zero")
        << true << QByteArray("a\0b", 3) << QByteArray("a\0b", 3);
  }
  void replies() {
    QFETCH(bool, withHandler);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, expected);
    Made made(modulePath(), nullptr);
    Recorder recorder;
    // toStdString keeps the QByteArray's size, so the zero byte row stays three bytes long.
    recorder.answer = answer.toStdString();
    if (withHandler) EngineMessengerSetHandler(made.messenger(), "ch", &Recorder::handle, &recorder);
    Replies replies;
    send(made.messenger(), "ch", "{}", &replies);
    QTRY_COMPARE(replies.got.size(), size_t(1));
    QCOMPARE(QByteArray::fromStdString(replies.got[0]), expected);
  }

  // A later handler replaces the earlier on the same channel; a null handler removes it, and calls
  // then get an empty reply.
  void replaceAndRemoveHandler() {
    Made made(modulePath(), nullptr);
    Recorder first, second;
    first.answer = "first";
    second.answer = "second";
    EngineMessengerSetHandler(made.messenger(), "ch", &Recorder::handle, &first);
    EngineMessengerSetHandler(made.messenger(), "ch", &Recorder::handle, &second);
    Replies replies;
    send(made.messenger(), "ch", "1", &replies);
    QTRY_COMPARE(replies.got.size(), size_t(1));
    QCOMPARE(replies.got[0], std::string("second"));
    QVERIFY(first.received.empty());

    EngineMessengerSetHandler(made.messenger(), "ch", nullptr, nullptr);
    send(made.messenger(), "ch", "2", &replies);
    QTRY_COMPARE(replies.got.size(), size_t(2));
    QCOMPARE(replies.got[1], std::string());
    // Still one: the removed handler was not called for the second message.
    QCOMPARE(second.received.size(), size_t(1));
  }

  // Replies come back in sending order even when the calls go to different channels.
  void channelsAreSeparateAndOrdered() {
    Made made(modulePath(), nullptr);
    Recorder a, b;
    a.answer = "A";
    b.answer = "B";
    EngineMessengerSetHandler(made.messenger(), "a", &Recorder::handle, &a);
    EngineMessengerSetHandler(made.messenger(), "b", &Recorder::handle, &b);
    Replies replies;
    send(made.messenger(), "a", "1", &replies);
    send(made.messenger(), "b", "2", &replies);
    send(made.messenger(), "a", "3", &replies);
    QTRY_COMPARE(replies.got.size(), size_t(3));
    QCOMPARE(replies.got, (std::vector<std::string>{"A", "B", "A"}));
    QCOMPARE(a.received, (std::vector<std::string>{"1", "3"}));
  }

  void secondAnswerIsDropped() {
    Made made(modulePath(), nullptr);
    Recorder recorder;
    recorder.hold = true;
    EngineMessengerSetHandler(made.messenger(), "ch", &Recorder::handle, &recorder);
    Replies replies;
    send(made.messenger(), "ch", "x", &replies);
    // Waits for the handler to run, since it runs from the event loop and not inside send.
    QTRY_COMPARE(recorder.held.size(), size_t(1));
    const std::string one = "one", two = "two";
    EngineMessengerSendResponse(made.messenger(), recorder.held[0],
                                reinterpret_cast<const uint8_t*>(one.data()), one.size());
    EngineMessengerSendResponse(made.messenger(), recorder.held[0],
                                reinterpret_cast<const uint8_t*>(two.data()), two.size());
    // One reply after both answers; the sentinel below shows no second reply is still on its way.
    QTRY_COMPARE(replies.got.size(), size_t(1));
    // The sentinel: a later call's reply, which comes after any reply queued before it.
    Recorder quick;
    quick.answer = "sentinel";
    EngineMessengerSetHandler(made.messenger(), "quick", &Recorder::handle, &quick);
    Replies sentinel;
    send(made.messenger(), "quick", "y", &sentinel);
    QTRY_COMPARE(sentinel.got.size(), size_t(1));
    // The first answer counts.
    QCOMPARE(replies.got, std::vector<std::string>{"one"});
  }

  void answerFromAnotherThreadArrivesOnTheUiThread() {
    Made made(modulePath(), nullptr);
    Recorder slow, quick;
    slow.hold = true;
    quick.answer = "sentinel";
    EngineMessengerSetHandler(made.messenger(), "slow", &Recorder::handle, &slow);
    EngineMessengerSetHandler(made.messenger(), "quick", &Recorder::handle, &quick);
    Replies replies, sentinel;
    send(made.messenger(), "slow", "x", &replies);
    QTRY_COMPARE(slow.held.size(), size_t(1));
    // Answered twice from the worker: the first answer counts, the second is dropped.
    postFromWorker(made.messenger(), slow.held[0], {"done", "again"});
    // The worker has finished posting, yet nothing ran in its call: the reply is queued for the
    // event loop.
    QVERIFY2(replies.got.empty(), "the reply ran inside the worker's call");
    QTRY_COMPARE(replies.got.size(), size_t(1));
    QCOMPARE(replies.got[0], std::string("done"));
    // The reply runs on the test's own thread, not the worker's.
    QCOMPARE(replies.threads[0], QThread::currentThread());
    // A later call's reply; once it has arrived, the dropped "again" would have arrived before it.
    send(made.messenger(), "quick", "y", &sentinel);
    QTRY_COMPARE(sentinel.got.size(), size_t(1));
    QCOMPARE(replies.got.size(), size_t(1));
  }

  // A held call settles with an empty reply when its engine goes; an answer posted later through
  // the old messenger reaches no one.
  void answerFromAnotherThreadAfterShutdownIsDropped() {
    Replies replies;
    Recorder recorder;
    recorder.hold = true;
    EngineMessengerRef stale = nullptr;
    {
      Made made(modulePath(), nullptr);
      stale = made.messenger();
      EngineMessengerSetHandler(made.messenger(), "held", &Recorder::handle, &recorder);
      send(made.messenger(), "held", "1", &replies);
      QTRY_COMPARE(recorder.held.size(), size_t(1));
    }
    QCOMPARE(replies.got, std::vector<std::string>{""});  // settled when the engine went
    // A newer engine with a call of its own outstanding: the stale answer must not reach it.
    Made newer(modulePath(), nullptr);
    Recorder waiting;
    waiting.hold = true;
    EngineMessengerSetHandler(newer.messenger(), "held", &Recorder::handle, &waiting);
    Replies newerReplies;
    send(newer.messenger(), "held", "2", &newerReplies);
    QTRY_COMPARE(waiting.held.size(), size_t(1));
    // Posted through the messenger of the engine already destroyed, with the handle it held.
    postFromWorker(stale, recorder.held[0], {"late"});
    // The sentinel: the newer engine's own answer, posted the same way, after the stale one.
    postFromWorker(newer.messenger(), waiting.held[0], {"own"});
    // The newer engine's own answer arrives, not the stale "late", and the old call gets nothing
    // more.
    QTRY_COMPARE(newerReplies.got.size(), size_t(1));
    QCOMPARE(newerReplies.got[0], std::string("own"));
    QCOMPARE(replies.got.size(), size_t(1));
  }

  // A handler on one engine is invisible to another: the call on two finds no handler there and
  // gets an empty reply.
  void messengersArePerEngine() {
    Made one(modulePath(), nullptr), two(modulePath(), nullptr);
    QVERIFY(one.messenger() != two.messenger());
    Recorder recorder;
    recorder.answer = "from one";
    EngineMessengerSetHandler(one.messenger(), "ch", &Recorder::handle, &recorder);
    Replies replies;
    send(two.messenger(), "ch", "x", &replies);
    QTRY_COMPARE(replies.got.size(), size_t(1));
    QCOMPARE(replies.got[0], std::string());
    QVERIFY(recorder.received.empty());
  }

  // The same name gives the same registrar each time; different names give different registrars
  // sharing one messenger and the controller's view.
  void registrarIsKeptPerName() {
    Made made(modulePath(), nullptr);
    EnginePluginRegistrarRef a = EngineGetPluginRegistrar(made.engine(), "APlugin");
    QVERIFY(a);
    QCOMPARE(EngineGetPluginRegistrar(made.engine(), "APlugin"), a);
    EnginePluginRegistrarRef b = EngineGetPluginRegistrar(made.engine(), "BPlugin");
    QVERIFY(b && b != a);
    QCOMPARE(EnginePluginRegistrarGetMessenger(a), EnginePluginRegistrarGetMessenger(b));
    QCOMPARE(EnginePluginRegistrarGetView(a), made.view());
    // The module speaks on the same messenger the plugins get.
    QCOMPARE(QString::fromStdString(entryReport(made)["routine"]), QStringLiteral("main"));
  }

  // Release answers every outstanding call once, held or still queued, and the stale messenger
  // later answers new calls with nothing, from the event loop.
  void releaseSettlesPendingCalls() {
    Replies replies;
    Recorder recorder;
    recorder.hold = true;
    EngineMessengerRef stale = nullptr;
    {
      Made made(modulePath(), nullptr);
      stale = made.messenger();
      EngineMessengerSetHandler(made.messenger(), "held", &Recorder::handle, &recorder);
      Recorder answering;
      answering.answer = "answered";
      EngineMessengerSetHandler(made.messenger(), "answered", &Recorder::handle, &answering);
      send(made.messenger(), "held", "1", &replies);
      send(made.messenger(), "answered", "2", &replies);
      QTRY_COMPARE(recorder.held.size(), size_t(1));
      QTRY_COMPARE(answering.received.size(), size_t(1));
      // Sent after the handler registrations but not yet handled, so it is still in the queue when
      // release runs.
      send(made.messenger(), "held", "3", &replies);  // still queued at release
      // By now at most the "answered" reply may have arrived.
      QVERIFY(replies.got.size() <= 1);
      made.release();
      // Every call got exactly one reply by the time the controller is gone.
      QCOMPARE(replies.got.size(), size_t(3));
    }
    // A plugin answering after its engine is gone changes nothing; a call made then is answered
    // with nothing (later, from the event loop), so that its caller does not wait forever.
    const std::string late = "late";
    EngineMessengerSendResponse(stale, recorder.held[0],
                                reinterpret_cast<const uint8_t*>(late.data()), late.size());
    send(stale, "held", "4", &replies);
    // Not answered inside the call.
    QCOMPARE(replies.got.size(), size_t(3));
    QTRY_COMPARE(replies.got.size(), size_t(4));
    std::vector<std::string> sorted = replies.got;
    // Sorted because the order of the two empty replies against "answered" is not what this test
    // checks.
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, (std::vector<std::string>{"", "", "", "answered"}));
  }

  // A hidden view draws only when forced, and the frame callback runs once, afterwards, from the
  // event loop.
  void nextFrameAfterForcedRedrawOfHiddenView() {
    Made made(modulePath(), nullptr);
    QQuickWindow* window = windowOf(made);
    QVERIFY(!window->isVisible());
    Counter counter;
    EngineSetNextFrameCallback(made.engine(), &Counter::run, &counter);
    // Drains the event loop so any frame a hidden view drew by itself would have fired the
    // callback.
    QVERIFY(postedSoFarHasRun());
    QCOMPARE(counter.runs, 0);  // a hidden view draws nothing by itself
    EngineViewControllerForceRedraw(made.controller);
    QCOMPARE(counter.runs, 0);  // not inside the call
    QTRY_COMPARE(counter.runs, 1);
    QVERIFY(!window->isVisible());

    // One-shot: a later frame does not run it again.
    EngineViewControllerForceRedraw(made.controller);
    // The second forced frame has run, yet the count stays at one.
    QVERIFY(postedSoFarHasRun());
    QCOMPARE(counter.runs, 1);
  }

  // A frame drawn while no callback is set leaves nothing behind: a callback set afterwards fires
  // on the next frame and runs once.
  void frameDrawnBeforeCallbackWasSet() {
    Made made(modulePath(), nullptr);
    Counter earlier;
    EngineSetNextFrameCallback(made.engine(), &Counter::run, &earlier);
    EngineViewControllerForceRedraw(made.controller);
    QTRY_COMPARE(earlier.runs, 1);
    EngineViewControllerForceRedraw(made.controller);  // a frame with no callback set
    QVERIFY(postedSoFarHasRun());

    Counter later;
    EngineSetNextFrameCallback(made.engine(), &Counter::run, &later);
    EngineViewControllerForceRedraw(made.controller);
    QTRY_COMPARE(later.runs, 1);
  }

  // Setting a callback replaces the one before, and setting a null one clears it, so neither the
  // replaced nor the cleared one ever runs.
  void newerCallbackReplacesOlder() {
    Made made(modulePath(), nullptr);
    Counter replaced, newer, cleared;
    EngineSetNextFrameCallback(made.engine(), &Counter::run, &replaced);
    EngineSetNextFrameCallback(made.engine(), &Counter::run, &newer);
    EngineViewControllerForceRedraw(made.controller);
    QTRY_COMPARE(newer.runs, 1);
    QCOMPARE(replaced.runs, 0);

    EngineSetNextFrameCallback(made.engine(), &Counter::run, &cleared);
    EngineSetNextFrameCallback(made.engine(), nullptr, nullptr);
    EngineViewControllerForceRedraw(made.controller);
    QVERIFY(postedSoFarHasRun());
    QCOMPARE(cleared.runs, 0);
  }

  // The same one-shot callback fires for a shown, exposed window.
  void nextFrameOfVisibleView() {
    Made made(modulePath(), nullptr);
    QQuickWindow* window = windowOf(made);
    EngineViewSetTopLevel(made.view(), "engine test", 10, 10);
    EngineViewShow(made.view());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The title given to EngineViewSetTopLevel reaches the Quick window.
    QCOMPARE(window->title(), QStringLiteral("engine test"));
    Counter counter;
    EngineSetNextFrameCallback(made.engine(), &Counter::run, &counter);
    EngineViewControllerForceRedraw(made.controller);
    QTRY_COMPARE(counter.runs, 1);
  }

  // Destroying the controller while a forced redraw and a callback are pending must not leave the
  // callback queued.
  void releaseDuringFrameCallbackWait() {
    // Released with a callback still set and a redraw pending: nothing runs afterwards.
    Counter counter;
    {
      Made made(modulePath(), nullptr);
      EngineSetNextFrameCallback(made.engine(), &Counter::run, &counter);
      EngineViewControllerForceRedraw(made.controller);
    }
    // Drained after the controller is gone, so a leftover queued frame would have run the callback
    // by now.
    QVERIFY(postedSoFarHasRun());
    QCOMPARE(counter.runs, 0);
  }

  void dpiFollowsTheScreen() {
    // Registered once plainly and once with QT_SCALE_FACTOR=2.
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    // 96 scaled by the factor, with a null monitor: 96 plainly, 192 with QT_SCALE_FACTOR=2.
    const unsigned dpi = EngineGetDpiForMonitor(nullptr);
    QCOMPARE(dpi, unsigned(std::lround(96 * factor)));
    // A view of 1280 x 720 logical pixels, asked for in physical ones.
    Made made(modulePath(), nullptr, {}, int(1280 * dpi / 96), int(720 * dpi / 96));
    QQuickWindow* window = windowOf(made);
    QCOMPARE(window->size(), QSize(1280, 720));
  }

  // After reloading system fonts the view still draws a frame and the font database still lists
  // families.
  void reloadSystemFontsKeepsTextWorking() {
    Made made(modulePath(), nullptr);
    QVERIFY(!entryReport(made).is_null());
    EngineReloadSystemFonts(made.engine());
    Counter counter;
    EngineSetNextFrameCallback(made.engine(), &Counter::run, &counter);
    EngineViewControllerForceRedraw(made.controller);
    QTRY_COMPARE(counter.runs, 1);
    QVERIFY(!QFontDatabase::families().isEmpty());
  }
};

// QTEST_MAIN sets up the GUI application that the Quick windows need.
QTEST_MAIN(EngineTest)
#include "tst_engine.moc"
