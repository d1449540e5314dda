#include "linkifier.h"

#include <QRegularExpression>

namespace links {

namespace {

// A web address starts a word: nothing of a word, an address or a path right before it.
const QRegularExpression& webAddress() {
  static const QRegularExpression re(
      QStringLiteral(R"re((?<![\w@.\-/:+%])(https?://|www\.)[\w\[]\S*)re"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  return re;
}

// local@label.label...tld, the local part not continued to the left, the domain not to the
// right; "mailto:" in front belongs to the match.
const QRegularExpression& emailAddress() {
  static const QRegularExpression re(
      QStringLiteral(R"re((?<![A-Za-z0-9._%+\-])((?:mailto:)?)([A-Za-z0-9._%+\-]+@))re"
                     R"re((?:[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?\.)+[A-Za-z]{2,}(?![A-Za-z0-9\-]))re"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

void appendPlain(QList<Run>& runs, const QString& text) {
  if (text.isEmpty()) return;
  if (!runs.isEmpty() && !runs.last().isLink()) {
    runs.last().text += text;
  } else {
    runs.append(Run{text, {}});
  }
}

// The e-mail addresses of a text that holds no web address.
void addEmails(QList<Run>& runs, const QString& text) {
  qsizetype at = 0;
  auto matches = emailAddress().globalMatch(text);
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    qsizetype addressStart = match.capturedStart(2);
    // Dots that open the local part close what came before it.
    while (text.at(addressStart) == QLatin1Char('.')) ++addressStart;
    if (text.at(addressStart) == QLatin1Char('@')) continue;
    const QString address = text.mid(addressStart, match.capturedEnd(0) - addressStart);
    appendPlain(runs, text.mid(at, match.capturedStart(0) - at));
    // A "mailto:" in front is not shown.
    appendPlain(runs, text.mid(match.capturedStart(2), addressStart - match.capturedStart(2)));
    runs.append(Run{address, QStringLiteral("mailto:") + address});
    at = match.capturedEnd(0);
  }
  appendPlain(runs, text.mid(at));
}

}  // namespace

QList<Run> linkify(const QString& text) {
  QList<Run> runs;
  qsizetype at = 0;
  auto matches = webAddress().globalMatch(text);
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    QString address = match.captured(0);
    // A full stop right after the address ends the sentence, not the address.
    while (address.endsWith(QLatin1Char('.'))) address.chop(1);
    addEmails(runs, text.mid(at, match.capturedStart(0) - at));
    const bool schemeless = match.captured(1).compare(QStringLiteral("www."), Qt::CaseInsensitive) == 0;
    const QString shown = schemeless ? QStringLiteral("http://") + address : address;
    runs.append(Run{shown, shown});
    at = match.capturedStart(0) + address.size();
  }
  addEmails(runs, text.mid(at));
  return runs;
}

}  // namespace links
