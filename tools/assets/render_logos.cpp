// Draws the school logo in its two languages: app/assets/images/logo.png (English wordmark)
// and logo_ar.png (Arabic wordmark), 600 x 300 on a transparent background.
// Qt shapes the Arabic text (joining forms, right-to-left), which plain image tools do not.
//
//   render_logos FONT_DIR OUT_DIR     (FONT_DIR holds Cairo-Bold.ttf)

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {

// Both logos are built the same way. main loads the one font file and sets it up, then calls
// renderLogo once per language with that font, the wordmark text and its direction. renderLogo
// makes a transparent premultiplied-alpha image of width × height, draws the emblem into a 140 ×
// 164 box centred at the top and the wordmark into a 92-pixel band below it, and saves the image
// as PNG. The colours here are shared by both drawing functions.
const QColor primary(0x00, 0x4F, 0xF9);
const QColor secondary(0x3D, 0x5E, 0xC3);
const QColor white(0xFF, 0xFF, 0xFF);
constexpr int width = 600;
constexpr int height = 300;

// Traces a shield outline from fractions of r: a top edge that bows upward between the corners
// (its quadratic control point lies 6% of the height above r), straight sides from 10% to 48% of
// the height, and two mirrored cubic curves that meet at the bottom centre point.
QPainterPath shieldPath(const QRectF& r)
{
    QPainterPath p;
    const qreal cx = r.center().x();
    p.moveTo(r.left(), r.top() + r.height() * 0.10);
    p.quadTo(cx, r.top() - r.height() * 0.06, r.right(), r.top() + r.height() * 0.10);
    p.lineTo(r.right(), r.top() + r.height() * 0.48);
    p.cubicTo(r.right(), r.top() + r.height() * 0.78, cx + r.width() * 0.20, r.bottom() - r.height() * 0.08,
              cx, r.bottom());
    p.cubicTo(cx - r.width() * 0.20, r.bottom() - r.height() * 0.08, r.left(), r.top() + r.height() * 0.78,
              r.left(), r.top() + r.height() * 0.48);
    p.closeSubpath();
    return p;
}

// A shield with an open book and a star above it. The white rim keeps the blue shield apart
// from a dark page; on a white page it disappears.
void drawEmblem(QPainter& g, const QRectF& r)
{
    const QPainterPath shield = shieldPath(r);
    g.setPen(QPen(white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(primary);
    g.drawPath(shield);

    // Insets the second outline so it sits inside the white rim; for the 140 × 164 box that
    // renderLogo passes, the inner box is 116 × 134.
    const QRectF inner = r.adjusted(12, 14, -12, -16);
    g.setPen(QPen(secondary, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(Qt::NoBrush);
    g.drawPath(shieldPath(inner));

    const qreal cx = r.center().x();
    // The book is sized from r: for 140 × 164, each page is w = 42 wide and h ≈ 43 tall. Both
    // pages meet at the spine cx, dipping 6 pixels there on the top and bottom edges so the book
    // looks open.
    const qreal top = r.top() + r.height() * 0.46;
    const qreal w = r.width() * 0.30;
    const qreal h = r.height() * 0.26;
    QPainterPath left;
    left.moveTo(cx, top + 6);
    left.cubicTo(cx - w * 0.4, top - 8, cx - w * 0.8, top - 6, cx - w, top);
    left.lineTo(cx - w, top + h);
    left.cubicTo(cx - w * 0.8, top + h - 6, cx - w * 0.4, top + h - 8, cx, top + h + 6);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(cx, top + 6);
    right.cubicTo(cx + w * 0.4, top - 8, cx + w * 0.8, top - 6, cx + w, top);
    right.lineTo(cx + w, top + h);
    right.cubicTo(cx + w * 0.8, top + h - 6, cx + w * 0.4, top + h - 8, cx, top + h + 6);
    right.closeSubpath();
    g.setPen(Qt::NoPen);
    g.setBrush(white);
    g.drawPath(left);
    g.drawPath(right);

    g.setPen(QPen(secondary, 3, Qt::SolidLine, Qt::RoundCap));
    // Draws three text lines on each page, at one, two and three quarters of the page height,
    // slanting down toward the spine.
    for (int i = 1; i <= 3; ++i) {
        const qreal y = top + h * i / 4.0;
        g.drawLine(QPointF(cx - w * 0.78, y - 2), QPointF(cx - w * 0.18, y + 3));
        g.drawLine(QPointF(cx + w * 0.78, y - 2), QPointF(cx + w * 0.18, y + 3));
    }
    g.setPen(QPen(secondary, 4, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(cx, top + 8), QPointF(cx, top + h + 4));

    // Four-pointed star above the book.
    const QPointF s(cx, r.top() + r.height() * 0.27);
    // a is the distance from the centre to each of the four tips, and b is the offset of the four
    // inner corners; for a 164-high box a ≈ 18 and b ≈ 5. The path alternates tip and corner
    // around the star.
    const qreal a = r.height() * 0.11;
    const qreal b = a * 0.28;
    QPainterPath star;
    star.moveTo(s.x(), s.y() - a);
    star.lineTo(s.x() + b, s.y() - b);
    star.lineTo(s.x() + a, s.y());
    star.lineTo(s.x() + b, s.y() + b);
    star.lineTo(s.x(), s.y() + a);
    star.lineTo(s.x() - b, s.y() + b);
    star.lineTo(s.x() - a, s.y());
    star.lineTo(s.x() - b, s.y() - b);
    star.closeSubpath();
    g.setPen(Qt::NoPen);
    g.setBrush(white);
    g.drawPath(star);
}

// The wordmark in the secondary colour on a white pill, readable on white and dark pages.
void drawWordmark(QPainter& g, const QString& text, const QFont& font, const QRectF& area,
                  Qt::LayoutDirection direction)
{
    const QFontMetricsF fm(font);
    // tightBoundingRect measures only the inked glyphs, relative to the baseline origin, so its
    // top is negative above the baseline.
    const QRectF ink = fm.tightBoundingRect(text);
    const qreal padX = 34;
    // The pill is the ink width plus 34 pixels on each side, centred on the area and filling its
    // full height; a corner radius of half the height turns both ends into semicircles.
    const QRectF pill(area.center().x() - ink.width() / 2 - padX, area.top(),
                      ink.width() + 2 * padX, area.height());
    g.setPen(QPen(secondary, 3));
    g.setBrush(white);
    // Shrinking by half the 3-pixel pen width keeps the whole stroke inside the pill rectangle.
    g.drawRoundedRect(pill.adjusted(1.5, 1.5, -1.5, -1.5), pill.height() / 2, pill.height() / 2);

    g.setFont(font);
    g.setPen(secondary);
    g.setLayoutDirection(direction);
    // Centre the inked glyphs, not the line box: Cairo's line box is tall for Arabic marks.
    const QPointF origin(pill.center().x() - ink.width() / 2 - ink.left(),
                         pill.center().y() - ink.height() / 2 - ink.top());
    // Worked example: with an ink top of −40 and a height of 50 in a pill centred at y 242, the
    // baseline goes at 242 − 25 + 40 = 257.
    g.drawText(origin, text);
}

bool renderLogo(const QString& text, const QFont& font, Qt::LayoutDirection direction,
                const QString& path)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    // The emblem spans y 12 to 176 and the wordmark band y 196 to 288, leaving 12 pixels below it
    // in the 300-pixel image.
    drawEmblem(g, QRectF(width / 2.0 - 70, 12, 140, 164));
    drawWordmark(g, text, font, QRectF(0, 196, width, 92), direction);
    g.end();
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the tool run without a display; it must be set before
    // QGuiApplication is created.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // Exit code 2 means wrong usage, 1 means a font or write failure, and 0 means success.
    if (argc != 3) {
        err << "usage: render_logos FONT_DIR OUT_DIR\n";
        return 2;
    }
    const QString fontFile = QDir(QString::fromLocal8Bit(argv[1])).filePath("Cairo-Bold.ttf");
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id < 0) {
        err << "cannot load " << fontFile << "\n";
        return 1;
    }
    // Takes the first family the font file registers; the Bold weight and 52-pixel size apply to
    // both wordmarks.
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setWeight(QFont::Bold);
    font.setPixelSize(52);
    font.setStyleStrategy(QFont::NoFontMerging); // every glyph must come from Cairo

    const QDir out(QString::fromLocal8Bit(argv[2]));
    // && stops after the first failure, so the Arabic logo is not attempted when the English one
    // could not be saved.
    const bool ok = renderLogo(QStringLiteral("Brenvale School"), font, Qt::LeftToRight,
                               out.filePath("logo.png"))
        && renderLogo(QStringLiteral("مدرسة برينفال"), font, Qt::RightToLeft,
                      out.filePath("logo_ar.png"));
    if (!ok) {
        err << "cannot write into " << out.path() << "\n";
        return 1;
    }
    return 0;
}
