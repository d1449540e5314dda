// Finds the web and e-mail addresses in a message text, so that they can be shown as links.
//
// Web addresses begin with "http://", "https://" or "www." (in any case) at the start of a
// word and run to the next white space; one without a scheme gets "http://" in front, in the
// shown text and in the target. E-mail addresses are found in the text left after that; a
// "mailto:" written in front is dropped from the shown text, and the target is "mailto:" and
// the address. A full stop right after an address stays outside it. Nothing is shortened, and
// a dotted word such as "example.org" is no address.
#pragma once

#include <QList>
#include <QString>

namespace links {

// A piece of the text: plain when target is empty, else a link.
struct Run {
  QString text;    // as shown
  QString target;  // what a tap opens
  [[nodiscard]] bool isLink() const { return !target.isEmpty(); }
  bool operator==(const Run&) const = default;
};

// The text in order, as plain runs and link runs; joining the plain runs' texts and the links'
// source texts gives the text back. Neighbouring plain runs are merged.
[[nodiscard]] QList<Run> linkify(const QString& text);

}  // namespace links
