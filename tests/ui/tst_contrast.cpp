// The colours the windows draw themselves (not the menu's own colours)
// stay readable on a light and on a dark theme: each is measured on the
// window as drawn, under Fusion with its light palette and with a dark
// palette, against the background it is drawn on. Text needs 4.5:1;
// marks that are no text (a frame around a selection) 3:1.

#include "support/editorrig.h"
#include "ui/button/form3.h"
#include "ui/button/imagebrowser.h"
#include "ui/settings/settingsfixture.h"
#include "ui/settings/settingswidgets.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace cv;

namespace {

double channel(int v)
{
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QColor c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour in the area that stands out most from the background.
QColor strongest(const QImage &img, const QRect &area, QColor bg)
{
    QColor best = bg;
    double most = 1;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const double k = contrast(c, bg);
            if (k > most) {
                most = k;
                best = c;
            }
        }
    return best;
}

QPalette darkPalette()
{
    // A dark theme as the desktop's theme tools make them (background
    // #222020), with a light link colour.
    QPalette p;
    const QColor window(0x22, 0x20, 0x20), text(0xe0, 0xdc, 0xdc), base(0x2c, 0x2a, 0x2a);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window.lighter(120));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x35, 0x33, 0x33));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(0x50, 0x4c, 0x4c));
    p.setColor(QPalette::Midlight, QColor(0x40, 0x3c, 0x3c));
    p.setColor(QPalette::Mid, QColor(0x2a, 0x28, 0x28));
    p.setColor(QPalette::Dark, QColor(0x12, 0x10, 0x10));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    p.setColor(QPalette::LinkVisited, QColor(0xc5, 0x8a, 0xf9));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    return p;
}

// One colour to measure: what is drawn, and where its background is.
struct Sample {
    QColor fg, bg;
};
using Measure = std::function<Sample()>;

} // namespace

Q_DECLARE_METATYPE(Measure)

class TestContrast : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
    void colours_data();
    void colours();

};

void TestContrast::colours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("item");
    QTest::addColumn<double>("least");
    for (bool dark : {false, true}) {
        const char *theme = dark ? "dark" : "light";
        for (const char *item : {"More Info", "Quick Info", "Where? outline", "nudge arrow",
                                 "image slot stand-in text", "image selection frame"}) {
            const double least = QByteArray(item) == "image selection frame" ? 3.0 : 4.5;
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(item), QLatin1String(theme))))
                << dark << QString::fromLatin1(item) << least;
        }
    }
}

void TestContrast::colours()
{
    QFETCH(bool, dark);
    QFETCH(QString, item);
    QFETCH(double, least);
    const QPalette pal = dark ? darkPalette() : QApplication::style()->standardPalette();
    QApplication::setPalette(pal);

    Sample s;
    if (item == QLatin1String("More Info") || item == QLatin1String("Where? outline")
        || item == QLatin1String("nudge arrow")) {
        cvtest::Session session;
        session.put(QStringLiteral("corvA.ini"), cvtest::menuBytes(QStringLiteral("Menu A")));
        QVERIFY(session.start(QStringLiteral("corvA.ini")));
        Form2 *f = session.form();
        if (item == QLatin1String("More Info")) {
            const QImage img = f->Label8->grab().toImage();
            s.bg = img.pixelColor(img.width() - 1, img.height() - 1);
            s.fg = strongest(img, img.rect(), s.bg);
        } else if (item == QLatin1String("Where? outline")) {
            const QImage img = f->Frame3->grab().toImage();
            const QRect screen = f->Frame3->screenRect;
            // The top edge of the monitor, between two option buttons, and
            // the frame's inside just above it.
            const int x = screen.left() + 2;
            s.fg = img.pixelColor(x, screen.top());
            s.bg = img.pixelColor(x, screen.top() - 3);
        } else {
            const QImage img = f->Nudge[1]->grab().toImage();
            s.bg = img.pixelColor(2, img.height() - 3); // orange
            s.fg = strongest(img, img.rect().adjusted(1, 1, -1, -1), s.bg);
        }
    } else if (item == QLatin1String("Quick Info")) {
        cvtest::EditorRig r;
        Form3 dlg(r.ed, 0, r.canvas.get());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QImage img = dlg.Label3->grab().toImage();
        s.bg = img.pixelColor(0, img.height() - 1);
        s.fg = strongest(img, img.rect(), s.bg);
    } else {
        QWidget host;
        host.resize(300, 80);
        auto *slot = new ImageSlot(0, &host);
        slot->setGeometry(8, 16, 225, 41);
        auto *frame = new SelectionShape(&host);
        frame->setGeometry(6, 14, 230, 46);
        Preview missing;
        missing.state = Preview::Missing;
        slot->setFile(QStringLiteral("gone.bmp"), missing);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QImage img = host.grab().toImage();
        if (item == QLatin1String("image slot stand-in text")) {
            frame->hide();
            const QImage plain = host.grab().toImage();
            s.bg = plain.pixelColor(10, 18);
            s.fg = strongest(plain, QRect(8, 16, 225, 41), s.bg);
        } else {
            s.fg = img.pixelColor(7, 30);  // the frame's left border, beside the slot
            s.bg = img.pixelColor(3, 30);  // the window beside it
        }
    }
    const double k = contrast(s.fg, s.bg);
    qInfo("%s: %s on %s, %.2f:1", qPrintable(item), qPrintable(s.fg.name()), qPrintable(s.bg.name()), k);
    QVERIFY2(k >= least, qPrintable(QStringLiteral("%1 on %2 is %3:1").arg(s.fg.name(), s.bg.name()).arg(k, 0, 'f', 2)));
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
