/*
 * Keeps a text's runs and the positions of its link runs in step. setText rebuilds both and clears
 * the focus. richText renders them as HTML whose anchors carry each link's index. activate or
 * activateFocused maps an index back to its run and hands its target and text to the handler.
 * Every index check compares against linkCount, so a stale or foreign index does nothing.
 */
#include "linkified_text.h"

#include "kit/async.h"
#include "link_handler.h"

namespace links {

Linkifier::Linkifier(QObject* parent)
    : QObject(parent), m_handler([](QString target, QString) { return openLink(std::move(target)); }) {}

void Linkifier::setText(const QString& text) {
  // Empty text gives no runs, so setting it again still rebuilds and emits all three signals.
  if (text == m_text && !m_runs.isEmpty()) return;
  m_text = text;
  m_runs = linkify(text);
  m_links.clear();
  for (qsizetype i = 0; i < m_runs.size(); ++i)
    if (m_runs.at(i).isLink()) m_links << int(i);
  // Old link indexes mean nothing in the new text, so the focus is dropped.
  m_focused = -1;
  Q_EMIT textChanged();
  Q_EMIT focusedLinkChanged();
  Q_EMIT richTextChanged();
}

void Linkifier::setFocusedLink(int index) {
  // Any index outside -1..linkCount-1 becomes -1, which means no focus.
  if (index < -1 || index >= linkCount()) index = -1;
  if (index == m_focused) return;
  m_focused = index;
  Q_EMIT focusedLinkChanged();
  Q_EMIT richTextChanged();
}

void Linkifier::setFocusColor(const QColor& color) {
  if (color == m_focusColor) return;
  m_focusColor = color;
  // focusColor shares its notify signal with focusedLink, so a colour change announces both.
  Q_EMIT focusedLinkChanged();
  Q_EMIT richTextChanged();
}

QString Linkifier::richText() const {
  // pre-wrap keeps the text's own line breaks and runs of spaces.
  QString html = QStringLiteral("<div style=\"white-space: pre-wrap\">");
  // Counts links in run order, the same order as m_links, so an anchor's number is the index that
  // activate and linkText take.
  int link = 0;
  for (const Run& run : m_runs) {
    if (!run.isLink()) {
      html += run.text.toHtmlEscaped();
      continue;
    }
    QString style = QStringLiteral("color:%1;text-decoration:underline;").arg(linkColor().name());
    // HexArgb keeps the colour's alpha, so the default translucent blue tints the link instead of
    // covering it.
    if (link == m_focused) style += QStringLiteral("background-color:%1;").arg(m_focusColor.name(QColor::HexArgb));
    html += QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>").arg(link).arg(style, run.text.toHtmlEscaped());
    ++link;
  }
  return html + QStringLiteral("</div>");
}

QString Linkifier::linkText(int index) const {
  return index >= 0 && index < linkCount() ? m_runs.at(m_links.at(index)).text : QString();
}

QString Linkifier::linkTarget(int index) const {
  return index >= 0 && index < linkCount() ? m_runs.at(m_links.at(index)).target : QString();
}

void Linkifier::activate(const QString& href) {
  bool ok = false;
  // A non-numeric href leaves ok false and is ignored.
  const int index = href.toInt(&ok);
  if (ok) activateIndex(index);
}

void Linkifier::activateFocused() { activateIndex(m_focused); }

void Linkifier::activateIndex(int index) {
  if (index < 0 || index >= linkCount() || !m_handler) return;
  const Run& run = m_runs.at(m_links.at(index));
  kit::startDetached(m_handler(run.target, run.text));
}

}  // namespace links
