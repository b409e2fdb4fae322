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
    if (cc != CC_ScrollBar || (r.width() <= kScrollBarPiece && r.height() <= kScrollBarPiece)) {
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        return;
    }
    // Each piece is drawn whole into a picture of its own size, which ends
    // every line at the picture's edge (a clip would not: the lines would
    // still be made whole, then cut), and then put in its place. Four edges
    // of a piece at most: fewer than 96 spans in any one fill.
    const qreal dpr = p->device() ? p->device()->devicePixelRatio() : 1.0;
    for (int y = r.top(); y <= r.bottom(); y += kScrollBarPiece) {
        for (int x = r.left(); x <= r.right(); x += kScrollBarPiece) {
            const QRect piece = QRect(x, y, kScrollBarPiece, kScrollBarPiece) & r;
            QImage img(piece.size() * dpr, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(dpr);
            img.fill(Qt::transparent);
            {
                QPainter ip(&img);
                ip.translate(-piece.topLeft());
                ip.setFont(p->font());
                ip.setPen(p->pen());
                ip.setBrush(p->brush());
                ip.setRenderHints(p->renderHints());
                QProxyStyle::drawComplexControl(cc, opt, &ip, w);
            }
            p->drawImage(piece.topLeft(), img);
        }
    }
}

void installEditorStyle()
{
    QStyle *now = QApplication::style();
    if (!now || qobject_cast<EditorStyle *>(now) || now->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return;
    QApplication::setStyle(new EditorStyle);
}

} // namespace cv
