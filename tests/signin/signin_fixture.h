// What the sign-in tests share: preferences in a temporary folder published through prefs(),
// the route table without a view, and a form field stand-in for controller tests.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

#include <memory>

#include "core/Routes/app_routes.h"
#include "core/prefs.h"
#include "kit/navigator.h"
#include "kit/registry.h"
#include "kit/snack_bars.h"
#include "stores/preferences_store.h"
#include "test_util.h"

namespace signin_test {

inline const QByteArray kAccepted = R"({"status":"success","student_id":7,"message":"Welcome back"})";
inline const QByteArray kStudent =
    R"({"student_id":7,"name":"Lina Haddad","email":"lina@brenvale.test","password":"secret-hash","personal_id":"20240001","class_id":3,"device_id":"dev"})";

class PrefsInTempDir {
public:
  PrefsInTempDir() { reset(); }
  ~PrefsInTempDir() {
    setPrefs(nullptr);
    platform::PreferencesStore::reset();
  }
  void reset() {
    platform::PreferencesStore::reset();
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("BRENVALE_DATA_DIR", m_dir->path().toUtf8());
    setPrefs(test_support::runTask(platform::PreferencesStore::getInstance()));
  }
  // The file as a restart would read it.
  [[nodiscard]] QJsonObject onDisk() const {
    QFile f(platform::PreferencesStore::filePath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
  }

private:
  std::unique_ptr<QTemporaryDir> m_dir;
};

// A field of the login form: its check passes while `passes` is set; counts its validations.
class FakeField : public QObject {
  Q_OBJECT
public:
  explicit FakeField(bool passes) : passes(passes) {}
  Q_INVOKABLE QVariant validate() {
    ++validations;
    return passes;
  }
  bool passes;
  int validations = 0;
};

}  // namespace signin_test
