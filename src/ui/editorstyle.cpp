#include "editorstyle.h"

#include <QApplication>
#include <qdrawutil.h>
#include <QGroupBox>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>

namespace cv {

namespace {

constexpr int kGroupBoxTopMargin = 3; // Fusion's space above a titled frame

// Fusion's frame picture, read with the PNG reader itself.
const QPixmap &groupBoxPixmap()
{
    static const QPixmap pm = [] {
        QImageReader r(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"), "png");
        r.setAutoDetectImageFormat(false);
        return QPixmap::fromImage(r.read());
    }();
    return pm;
}

} // namespace

EditorStyle::EditorStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void EditorStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    if (pe != PE_FrameGroupBox || groupBoxPixmap().isNull()) {
        QProxyStyle::drawPrimitive(pe, opt, p, w);
        return;
    }
    int top = 0;
    const auto *box = qobject_cast<const QGroupBox *>(w);
    // An untitled box without a check mark loses only 3 pixels at the top. Otherwise the frame
    // starts below the title line: with a 13 pixel indicator and 16 pixel text, at 16 + 3 = 19.
    if (box && !box->isCheckable() && box->title().isEmpty())
        top = kGroupBoxTopMargin;
    else
        top = qMax(pixelMetric(PM_ExclusiveIndicatorHeight), opt->fontMetrics.height()) + kGroupBoxTopMargin;
    qDrawBorderPixmap(p, opt->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), groupBoxPixmap());
}

void EditorStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                                     const QWidget *w) const
{
    const QRect r = opt->rect;
    // The pieces: as long as the bar's edges allow (a piece's outline, its
    // four edges, stays below 96 pixels), across the whole bar when it is
    // thin; else squares.
    const int across = qMin(r.width(), r.height());
    const int along = across <= kScrollBarPiece ? (kMaxSpans - 2 * across) / 2 : kScrollBarPiece;
    const QSize piece = r.width() <= r.height() ? QSize(qMin(across, kScrollBarPiece), along)
                                                : QSize(along, qMin(across, kScrollBarPiece));
    if (cc != CC_ScrollBar || (r.width() <= piece.width() && r.height() <= piece.height())) {
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        return;
    }
    // Each piece is drawn whole into a picture of its size, which ends every
    // line at the picture's edge (a clip would not: the lines would still
    // be made whole, then cut), and then put in its place.
    const qreal dpr = p->device() ? p->device()->devicePixelRatio() : 1.0;
    QImage img(piece * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    QPainter ip(&img);
    ip.setFont(p->font());
    ip.setRenderHints(p->renderHints());
    for (int y = r.top(); y <= r.bottom(); y += piece.height()) {
        for (int x = r.left(); x <= r.right(); x += piece.width()) {
            const QRect at = QRect(QPoint(x, y), piece) & r;
            ip.setCompositionMode(QPainter::CompositionMode_Source);
            ip.fillRect(QRect(QPoint(0, 0), piece), Qt::transparent);
            ip.setCompositionMode(QPainter::CompositionMode_SourceOver);
            ip.save();
            ip.translate(-at.topLeft());
            ip.setPen(p->pen());
            ip.setBrush(p->brush());
            QProxyStyle::drawComplexControl(cc, opt, &ip, w);
            ip.restore();
            p->drawImage(at.topLeft(), img, QRect(QPoint(0, 0), at.size()));
        }
    }
}

void installEditorStyle()
{
    QStyle *now = QApplication::style();
    if (!now || qobject_cast<EditorStyle *>(now) || now->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return;
    // The application takes ownership of the new style.
    QApplication::setStyle(new EditorStyle);
}

} // namespace cv
