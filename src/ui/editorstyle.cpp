/*
 * Replaces an application-wide Fusion style with a proxy around Fusion that paints group box
 * frames itself and hands the other primitives on. If the frame picture cannot be read, Fusion
 * draws the frames too.
 */
#include "editorstyle.h"

#include <QApplication>
#include <qdrawutil.h>
#include <QGroupBox>
#include <QImageReader>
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

void installEditorStyle()
{
    QStyle *now = QApplication::style();
    if (!now || qobject_cast<EditorStyle *>(now) || now->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return;
    // The application takes ownership of the new style.
    QApplication::setStyle(new EditorStyle);
}

} // namespace cv
