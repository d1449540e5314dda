// First-start set-up of the data folder: the development certificate and the generated media.
// The tools run from an argument list (never through a shell); each file is written under a
// temporary name and renamed, so an interrupted set-up is simply done again on the next start.
#pragma once

#include "seed.h"

#include <QString>

namespace backend {

struct CertificateFiles {
  QString certificate;  // PEM, also what a client trusts as its CA file
  QString key;
};

// Makes a self-signed certificate for 127.0.0.1 and localhost unless a valid one is there.
bool ensureCertificate(const QString& dataDir, CertificateFiles* files, QString* error);

// Makes every picture and video of the seed that the media folder does not hold yet.
bool ensureMedia(const QString& mediaDir, const Seed& seed, QString* error);

}  // namespace backend
