// The plugins' channels, spoken to through a real engine's messenger as the app speaks to them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "register_plugins.h"

using nlohmann::json;

namespace {

// The reply to one message, once it has come.
struct Reply {
  // Stays empty until got runs, so an empty string (a reply with no content) can be told apart
  // from no reply at all.
  std::optional<std::string> bytes;
  // Has the messenger's reply-callback shape; self is the Reply given to EngineMessengerSend, so
  // that Reply must stay alive until the answer comes. The bytes are copied into a std::string, so
  // data need not stay valid after the call.
  static void got(const uint8_t* data, size_t size, void* self) {
    static_cast<Reply*>(self)->bytes = std::string(reinterpret_cast<const char*>(data), size);
  }
};

// An engine on the tiny test module with all eight plugins registered as the runner does.
struct Host {
  // Each test makes its Host as a local, so every test gets a fresh engine, and the engine is
  // destroyed when the test leaves its scope.
  EngineViewControllerRef controller;
  Host() {
    // The asset and ICU data paths are relative, so the test binary must run from a directory that
    // holds data/.
    EngineProjectDesc desc{"data/app_assets", "data/icudtl.dat", TEST_MODULE_PATH, nullptr,
                           nullptr, 0};
    // A 200 by 100 view is enough for the redraw test; nothing here depends on the size.
    controller = EngineViewControllerCreate(200, 100, &desc);
    // Plugins are registered right after the engine exists, so every channel the tests name can
    // answer the first message.
    RegisterAllPlugins(EngineViewControllerGetEngine(controller));
  }
  ~Host() { EngineViewControllerDestroy(controller); }
  // Every channel is reached through the CoreAppPlugin registrar's messenger; the channel name
  // given to each send is what picks the plugin.
  EngineMessengerRef messenger() const {
    return EnginePluginRegistrarGetMessenger(
        EngineGetPluginRegistrar(EngineViewControllerGetEngine(controller), "CoreAppPlugin"));
  }

  // Sends a message; reply gets its answer later.
  void send(const char* channel, const json& message, Reply& reply) {
    // Messages travel as JSON text; the answer is written into reply later, so the caller keeps
    // reply alive and polls its bytes, as launchKeepsTheUiDrawingWhileTheOpenerIsSlow does.
    const std::string text = message.dump();
    EngineMessengerSend(messenger(), channel, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                        &Reply::got, &reply);
  }
  // The raw reply to a raw message.
  std::optional<std::string> raw(const char* channel, const std::string& message) {
    Reply wait;
    EngineMessengerSend(messenger(), channel, reinterpret_cast<const uint8_t*>(message.data()),
                        message.size(), &Reply::got, &wait);
    // qWaitFor keeps processing events while it polls, which lets the engine deliver the reply on
    // this thread; if ten seconds pass with no answer, the result is nullopt.
    if (!QTest::qWaitFor([&] { return wait.bytes.has_value(); }, 10000)) return std::nullopt;
    return wait.bytes;
  }
  // The parsed reply to a method call; null for an empty reply.
  json call(const char* channel, const std::string& method, const json& args = nullptr) {
    // A method call is the object {"method", "args"}; args defaults to JSON null. For example,
    // call("CoreAppChannel", "initializeCore") sends {"args":null,"method":"initializeCore"}.
    const auto reply = raw(channel, json{{"method", method}, {"args", args}}.dump());
    // A missing reply becomes a readable string, so a QCOMPARE against an expected object fails
    // with a clear value instead of dereferencing an empty optional.
    if (!reply) return json("no reply at all");
    // Channels answer an unknown method with an empty reply (see unknownMethodsAndBadMessages),
    // and that maps to JSON null; any other reply must be valid JSON or json::parse throws.
    return reply->empty() ? json() : json::parse(*reply);
  }
};

// initializeApp accepts exactly fourteen strings (the rejection rows use 13 and 15), and empty
// strings are allowed, as the last six here show. The key comes first so a test can change just
// that value.
json options(const std::string& apiKey = "AIzaKEY") {
  return json{apiKey, "1:402518306137:web:5b8b3c1e2d4f6a7b8c9d0e", "402518306137",
              "brenvale-sch26", "brenvale-sch26.firebaseapp.com",
              "https://brenvale-sch26-default-rtdb.firebaseio.com", "brenvale-sch26.appspot.com",
              "G-7K2M9Q4ZXC", "", "", "", "", "", ""};
}

// Creates the file, or empties it if it exists; only its existence matters, because the fake
// opener polls for it. Returns false if the file cannot be opened.
bool touch(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly);
}

// Gives error.code for a reply shaped {"error":{...}}, and null for a success or an empty reply,
// so comparing it to json("invalid-argument") fails cleanly for either.
json errorCode(const json& reply) {
  return reply.is_object() && reply.contains("error") ? reply["error"]["code"] : json();
}

}  // namespace

// Slots run in declaration order; the core-app tests depend on that order, because app records
// last for the whole process and are not cleared between tests.
class PluginsTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_bin;  // the fake xdg-open
  // The fake opener appends its arguments to this file; if it is absent after a test, the opener
  // never ran, which is why init removes it.
  QString m_record;
  // PATH as it was when the process started, so init can rebuild it before each test even after a
  // test replaces it entirely.
  QByteArray m_path;

private slots:
  void initTestCase() {
    QVERIFY(m_bin.isValid());
    m_record = m_bin.filePath("argv.txt");
    // A real program in PATH that records its arguments, one per line, and exits with the code
    // found in the file "exit" (0 when absent). While the file "hold" exists it waits for the
    // file "release" (10 seconds at most) before it exits: a slow opener.
    QFile script(m_bin.filePath("xdg-open"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Each argument goes on a line of its own, so a URL that arrives as one unchanged argument
    // makes the record exactly the URL plus "\n".
    script.write("#!/bin/sh\n"
                 "dir=$(dirname \"$0\")\n"
                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$dir/argv.txt\"\n"
                 "if [ -f \"$dir/hold\" ]; then\n"
                 "  i=0\n"
                 "  while [ ! -f \"$dir/release\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
                 "fi\n"
                 "[ -f \"$dir/exit\" ] && exit $(cat \"$dir/exit\")\n"
                 "exit 0\n");
    script.close();
    // Only the owner may read, write and run it; without the execute bit the channel could not
    // start it and would report a failed launch.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_path = qgetenv("PATH");
  }

  void init() {
    // Each test starts with no record and no control files, so an "exit" or "hold" left by one
    // test cannot change the opener in the next.
    QFile::remove(m_record);
    for (const char* name : {"exit", "hold", "release"}) QFile::remove(m_bin.filePath(name));
    // Putting the fake first in PATH means it is found before any installed xdg-open; ':' is the
    // POSIX separator.
    qputenv("PATH", m_bin.path().toLocal8Bit() + ":" + m_path);
  }

  // Process-wide app records: these run in order, starting with none.
  void coreAppInitializeCoreStartsEmpty() {
    Host host;
    // The list is empty here only because this is the first core-app test in the process.
    QCOMPARE(host.call("CoreAppChannel", "initializeCore"), json({{"result", json::array()}}));
  }

  void coreAppCreatesThenReturnsTheExistingApp() {
    Host host;
    // The record echoes the name and options and adds two defaults: data collection enabled and an
    // empty pluginConstants object.
    const json expected = {{"name", "[DEFAULT]"},
                           {"options", options()},
                           {"isAutomaticDataCollectionEnabled", true},
                           {"pluginConstants", json::object()}};
    QCOMPARE(host.call("CoreAppChannel", "initializeApp", {{"name", "[DEFAULT]"}, {"options", options()}}),
             json({{"result", expected}}));
    // Same name again, other options: the existing record, unchanged.
    QCOMPARE(host.call("CoreAppChannel", "initializeApp",
                       {{"name", "[DEFAULT]"}, {"options", options("AIzaOTHER")}}),
             json({{"result", expected}}));
    // A new name makes a second record, so two records now exist, which the next two tests count.
    QCOMPARE(host.call("CoreAppChannel", "initializeApp", {{"name", "second"}, {"options", options("k2")}})["result"]["name"],
             json("second"));
  }

  void coreAppListsAppsInCreationOrderInANewEngine() {
    Host host;  // a later engine in the same process sees the host's apps
    const json list = host.call("CoreAppChannel", "initializeCore")["result"];
    // Two records, not three: the repeated "[DEFAULT]" call added nothing.
    QCOMPARE(list.size(), size_t(2));
    QCOMPARE(list[0]["name"], json("[DEFAULT]"));
    QCOMPARE(list[0]["options"], options());
    QCOMPARE(list[1]["name"], json("second"));
  }

  // Each row is raw JSON text, so null and arrays can be passed as args exactly as written.
  void coreAppRejectsBadArguments_data() {
    QTest::addColumn<QString>("args");
    QTest::newRow("null") << "null";
    QTest::newRow("not an object") << R"(["[DEFAULT]"])";
    QTest::newRow("no name") << R"({"options":[]})";
    QTest::newRow("empty name") << R"({"name":"","options":["","","","","","","","","","","","","",""]})";
    QTest::newRow("name not text") << R"({"name":7,"options":["","","","","","","","","","","","","",""]})";
    QTest::newRow("no options") << R"({"name":"x"})";
    QTest::newRow("13 options") << R"({"name":"x","options":["","","","","","","","","","","","",""]})";
    QTest::newRow("15 options") << R"({"name":"x","options":["","","","","","","","","","","","","","",""]})";
    QTest::newRow("option not text") << R"({"name":"x","options":["",1,"","","","","","","","","","","",""]})";
  }
  void coreAppRejectsBadArguments() {
    QFETCH(QString, args);
    Host host;
    // json::parse turns "null" into JSON null, so the first row sends no arguments at all.
    const json reply = host.call("CoreAppChannel", "initializeApp", json::parse(args.toStdString()));
    QCOMPARE(errorCode(reply), json("invalid-argument"));
    QVERIFY(reply["error"]["message"].is_string());
    QVERIFY(reply["error"].contains("details"));
    // A rejected call leaves the records as they were: still the two made by earlier tests.
    QCOMPARE(host.call("CoreAppChannel", "initializeCore")["result"].size(), size_t(2));
  }

  void unknownMethodsAndBadMessages_data() {
    QTest::addColumn<QString>("channel");
    QTest::newRow("core app") << "CoreAppChannel";
    QTest::newRow("video output") << "VideoOutputChannel";
    QTest::newRow("permissions") << "PermissionsChannel";
    QTest::newRow("brightness") << "DisplayBrightnessChannel";
    QTest::newRow("link opener") << "LinkOpenerChannel";
  }
  void unknownMethodsAndBadMessages() {
    QFETCH(QString, channel);
    Host host;
    const std::string name = channel.toStdString();
    // An unknown method gets an empty reply rather than an error object; raw returns "" here,
    // which differs from nullopt.
    QCOMPARE(host.raw(name.c_str(), R"({"method":"noSuchMethod","args":null})"), std::string());
    // Text that is not JSON does get an answer: an invalid-argument error.
    const auto garbage = host.raw(name.c_str(), "not json {");
    QVERIFY(garbage);
    QCOMPARE(errorCode(json::parse(*garbage)), json("invalid-argument"));
  }

  // opened is true only for http or https with a host, in any letter case, and for mailto with an
  // address. Blanks, newlines, a leading dash, other schemes and empty text are refused before any
  // process starts.
  void launchOpensOnlyWebAndMailLinks_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://example.org/a?b=1&c=%20" << true;
    QTest::newRow("http upper-case scheme") << "HTTP://example.org" << true;
    QTest::newRow("mailto") << "mailto:office@brenvale.example" << true;
    // If a shell ever read this text, the record would differ or gain lines; the URL must reach
    // the opener as one argument, untouched.
    QTest::newRow("shell text stays one argument") << "https://x.org/$(touch${IFS}pwned);`id`|ls" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("custom scheme") << "steam://run/1" << false;
    QTest::newRow("no scheme") << "example.org" << false;
    QTest::newRow("http without host") << "http:" << false;
    QTest::newRow("bare mailto") << "mailto:" << false;
    QTest::newRow("blank inside") << "https://x.org/a b" << false;
    QTest::newRow("option-like") << "--help" << false;
    QTest::newRow("newline inside") << "https://x.org/\nfile:///etc" << false;
    QTest::newRow("empty") << "" << false;
  }
  void launchOpensOnlyWebAndMailLinks() {
    QFETCH(QString, url);
    QFETCH(bool, opened);
    Host host;
    const std::string target = url.toStdString();
    // Both calls run before the record is read, so if canLaunch also ran the opener the record
    // would hold the URL twice and the comparison below would fail.
    QCOMPARE(host.call("LinkOpenerChannel", "canLaunch", {{"url", target}}), json({{"result", opened}}));
    QCOMPARE(host.call("LinkOpenerChannel", "launch", {{"url", target}}), json({{"result", opened}}));
    QFile record(m_record);
    if (opened) {
      QVERIFY(record.open(QIODevice::ReadOnly));
      QCOMPARE(record.readAll().toStdString(), target + "\n");  // exactly one argument, unchanged
    } else {
      // No record file at all means no process was started, not even one that then failed.
      QVERIFY2(!record.exists(), "the opener ran for a link it must refuse");
    }
  }

  void launchReportsAFailedOpener_data() {
    QTest::addColumn<bool>("openerPresent");
    QTest::newRow("opener fails") << true;
    QTest::newRow("no opener installed") << false;
  }
  void launchReportsAFailedOpener() {
    QFETCH(bool, openerPresent);
    Host host;
    if (openerPresent) {
      QFile exitCode(m_bin.filePath("exit"));
      QVERIFY(exitCode.open(QIODevice::WriteOnly));
      // The script exits with status 4; launch reports that as a plain false result, not as an
      // error object.
      exitCode.write("4");
    } else {
      // With PATH holding only a missing directory, no xdg-open can be found; the reply is still
      // the same false result. init restores PATH for the next test.
      qputenv("PATH", "/nonexistent");
    }
    QCOMPARE(host.call("LinkOpenerChannel", "launch", {{"url", "https://example.org"}}),
             json({{"result", false}}));
  }

  void launchKeepsTheUiDrawingWhileTheOpenerIsSlow() {
    Host host;
    // While "hold" exists, the opener waits up to ten seconds for "release".
    QVERIFY(touch(m_bin.filePath("hold")));
    Reply reply;
    // send returns at once; the answer arrives in reply whenever the channel sends it.
    host.send("LinkOpenerChannel", json{{"method", "launch"}, {"args", {{"url", "https://example.org/slow"}}}},
              reply);
    // The record appears as soon as the script has written its arguments, which happens just
    // before it starts waiting.
    QTRY_VERIFY(QFile::exists(m_record));  // the opener runs and waits
    // Frame after frame is drawn while it waits; the answer is still to come.
    EngineRef engine = EngineViewControllerGetEngine(host.controller);
    for (int frame = 0; frame < 3; ++frame) {
      int drawn = 0;
      // The callback is set again for each frame; the lambda captures nothing, so it converts to a
      // plain function pointer, and drawn is passed in as its argument.
      EngineSetNextFrameCallback(engine, [](void* count) { ++*static_cast<int*>(count); }, &drawn);
      EngineViewControllerForceRedraw(host.controller);
      // Each frame must be drawn within QTRY's timeout while the opener is still waiting.
      QTRY_COMPARE(drawn, 1);
    }
    // Three frames were drawn and there is still no answer, so launch waits for the process
    // without blocking this thread.
    QVERIFY2(!reply.bytes, "the opener held up the UI thread");
    QVERIFY(touch(m_bin.filePath("release")));
    QTRY_VERIFY(reply.bytes.has_value());
    // Released, the script exits with status 0, which launch reports as true.
    QCOMPARE(json::parse(*reply.bytes), json({{"result", true}}));
  }

  void linkOpenerRejectsBadArguments_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("args");
    QTest::newRow("launch null") << "launch" << "null";
    QTest::newRow("launch number url") << "launch" << R"({"url":5})";
    // canLaunch given a bare string instead of an object is refused.
    QTest::newRow("canLaunch text") << "canLaunch" << R"("https://x.org")";
  }
  void linkOpenerRejectsBadArguments() {
    QFETCH(QString, method);
    QFETCH(QString, args);
    Host host;
    QCOMPARE(errorCode(host.call("LinkOpenerChannel", method.toStdString(), json::parse(args.toStdString()))),
             json("invalid-argument"));
    // Refused arguments never start the opener.
    QVERIFY(!QFile::exists(m_record));
  }

  void permissions_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("reply");
    QTest::newRow("request notification") << "requestPermissions" << R"({"permissions":["notification"]})"
                                          << R"({"result":{"notification":"granted"}})";
    // An empty list gets an empty map, not an error.
    QTest::newRow("request nothing") << "requestPermissions" << R"({"permissions":[]})" << R"({"result":{}})";
    QTest::newRow("status notification") << "checkPermissionStatus" << R"({"permission":"notification"})"
                                         << R"({"result":"granted"})";
  }
  void permissions() {
    QFETCH(QString, method);
    QFETCH(QString, args);
    QFETCH(QString, reply);
    Host host;
    QCOMPARE(host.call("PermissionsChannel", method.toStdString(), json::parse(args.toStdString())),
             json::parse(reply.toStdString()));
  }

  void permissionsRejectsWhatItCannotAnswer_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("args");
    // One unknown name among known ones fails the whole request; no partial map comes back.
    QTest::newRow("unknown permission") << "requestPermissions" << R"({"permissions":["notification","camera"]})";
    QTest::newRow("no list") << "requestPermissions" << R"({"permissions":"notification"})";
    QTest::newRow("status of unknown") << "checkPermissionStatus" << R"({"permission":"camera"})";
    QTest::newRow("status without name") << "checkPermissionStatus" << "null";
  }
  void permissionsRejectsWhatItCannotAnswer() {
    QFETCH(QString, method);
    QFETCH(QString, args);
    Host host;
    QCOMPARE(errorCode(host.call("PermissionsChannel", method.toStdString(), json::parse(args.toStdString()))),
             json("invalid-argument"));
  }

  // Every valid call answers unavailable, but arguments are checked first: 1.5, text and null get
  // invalid-argument, while 0.5 passes the check and gets unavailable.
  void brightness_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("code");
    QTest::newRow("get") << "getBrightness" << "null" << "unavailable";
    QTest::newRow("set") << "setBrightness" << R"({"brightness":0.5})" << "unavailable";
    QTest::newRow("reset") << "resetBrightness" << "null" << "unavailable";
    QTest::newRow("set above one") << "setBrightness" << R"({"brightness":1.5})" << "invalid-argument";
    QTest::newRow("set text") << "setBrightness" << R"({"brightness":"high"})" << "invalid-argument";
    QTest::newRow("set nothing") << "setBrightness" << "null" << "invalid-argument";
  }
  void brightness() {
    QFETCH(QString, method);
    QFETCH(QString, args);
    QFETCH(QString, code);
    Host host;
    QCOMPARE(errorCode(host.call("DisplayBrightnessChannel", method.toStdString(), json::parse(args.toStdString()))),
             json(code.toStdString()));
  }

  void videoOutputKeepsARegistryOfSurfaces() {
    Host host;
    const json first = host.call("VideoOutputChannel", "create", nullptr)["result"];
    // Surface ids start at 1 in each engine; with null args, width and height default to 0 and
    // hardwareAcceleration to true.
    QCOMPARE(first, json({{"id", 1}, {"width", 0}, {"height", 0}, {"hardwareAcceleration", true}}));
    const json second = host.call("VideoOutputChannel", "create",
                                  {{"width", 640}, {"height", 360}, {"hardwareAcceleration", false}})["result"];
    QCOMPARE(second, json({{"id", 2}, {"width", 640}, {"height", 360}, {"hardwareAcceleration", false}}));
    QCOMPARE(host.call("VideoOutputChannel", "dispose", {{"id", 1}}), json({{"result", true}}));
    // Disposing an id a second time, or an id that never existed, answers false rather than an
    // error.
    QCOMPARE(host.call("VideoOutputChannel", "dispose", {{"id", 1}}), json({{"result", false}}));
    QCOMPARE(host.call("VideoOutputChannel", "dispose", {{"id", 99}}), json({{"result", false}}));
    // Ids are not reused.
    QCOMPARE(host.call("VideoOutputChannel", "create")["result"]["id"], json(3));
    QCOMPARE(host.call("VideoOutputChannel", "dispose", {{"id", 2}}), json({{"result", true}}));
  }

  void videoOutputSurfacesBelongToTheirEngine() {
    Host host;
    // A new Host's first surface is id 1 again, after three surfaces in another engine; unlike the
    // core-app records, surfaces are kept per engine.
    QCOMPARE(host.call("VideoOutputChannel", "create")["result"]["id"], json(1));
  }

  void videoOutputRejectsBadArguments_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("args");
    QTest::newRow("negative width") << "create" << R"({"width":-1})";
    // Sizes must be whole and not negative: 2.5 and -1 are both refused.
    QTest::newRow("fractional height") << "create" << R"({"height":2.5})";
    QTest::newRow("acceleration text") << "create" << R"({"hardwareAcceleration":"yes"})";
    // create accepts null (as above) or an object; a list is refused.
    QTest::newRow("create list") << "create" << "[1]";
    QTest::newRow("dispose without id") << "dispose" << "{}";
    // Only a numeric id is accepted; the text "1" is refused even though surface 1 may exist.
    QTest::newRow("dispose text id") << "dispose" << R"({"id":"1"})";
  }
  void videoOutputRejectsBadArguments() {
    QFETCH(QString, method);
    QFETCH(QString, args);
    Host host;
    QCOMPARE(errorCode(host.call("VideoOutputChannel", method.toStdString(), json::parse(args.toStdString()))),
             json("invalid-argument"));
  }
};

QTEST_MAIN(PluginsTest)
#include "tst_plugins.moc"
