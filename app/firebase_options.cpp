/*
 * Fills the cloud platform's default options from the settings constants, converting each one from
 * UTF-8 into a QString.
 */
#include "firebase_options.h"

#include <brenvale/settings.h>

platform::CoreAppOptions DefaultFirebaseOptions::currentPlatform() {
  namespace s = brenvale::settings;
  platform::CoreAppOptions o;
  // Each field is copied from the settings constant with the matching role; fields not assigned
  // here keep their defaults.
  o.apiKey = QString::fromUtf8(s::kFirebaseApiKey);
  o.appId = QString::fromUtf8(s::kFirebaseAppId);
  o.messagingSenderId = QString::fromUtf8(s::kFirebaseSenderId);
  o.projectId = QString::fromUtf8(s::kFirebaseProjectId);
  o.authDomain = QString::fromUtf8(s::kFirebaseAuthDomain);
  o.databaseUrl = QString::fromUtf8(s::kFirebaseDatabaseUrl);
  o.storageBucket = QString::fromUtf8(s::kFirebaseStorageBucket);
  o.measurementId = QString::fromUtf8(s::kFirebaseMeasurementId);
  return o;  // the six further fields stay empty
}
