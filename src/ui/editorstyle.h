#pragma once
// The editor's widget style: the platform's own, except that a group box's
// frame under the Fusion style is drawn here, pixel for pixel as Fusion
// draws it. Fusion loads its frame picture through a reader that asks
// every image-format plugin first, which would load all of them (and the
// libraries they pull in) at every start. A scroll bar is drawn by Fusion
// in pieces (see drawComplexControl).

#include <QProxyStyle>

namespace cv {

class EditorStyle : public QProxyStyle {
    Q_OBJECT
public:
    EditorStyle();
    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p,
                       const QWidget *w = nullptr) const override;
    // A scroll bar is drawn as Fusion draws it, one piece at a time.
    // Qt's raster engine hands a fill of 96 or more spans to its thread
    // pool in parts (a one-pixel line is a span a pixel), and Fusion draws
    // a scroll bar's groove with lines as long as the bar: the settings
    // window's two scroll bars would start three threads at the first
    // paint. Within a piece no fill reaches that, and the bar is drawn on
    // this thread alone. The picture is Fusion's but for a pixel or two
    // where two of its faint edges meet at a corner of the groove or the
    // slider (a shade lighter or darker).
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                            const QWidget *w = nullptr) const override;
    // A piece: across a bar up to this thick, as long as kMaxSpans allows;
    // squares of this side on a thicker bar.
    static constexpr int kScrollBarPiece = 20;
    static constexpr int kMaxSpans = 95;
};

// Makes EditorStyle the application's style when the style in use is
// Fusion (any other style is left alone); once per application.
void installEditorStyle();

} // namespace cv
