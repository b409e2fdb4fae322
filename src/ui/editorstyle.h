#pragma once
// The editor's widget style: the platform's own, except that a group box's
// frame under the Fusion style is drawn here, pixel for pixel as Fusion
// draws it. Fusion loads its frame picture through a reader that asks
// every image-format plugin first, which would load all of them (and the
// libraries they pull in) at every start.

#include <QProxyStyle>

namespace cv {

class EditorStyle : public QProxyStyle {
    Q_OBJECT
public:
    EditorStyle();
    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p,
                       const QWidget *w = nullptr) const override;
};

// Makes EditorStyle the application's style when the style in use is
// Fusion (any other style is left alone); once per application.
void installEditorStyle();

} // namespace cv
