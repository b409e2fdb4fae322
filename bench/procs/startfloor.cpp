// The floors of the start-up benchmark: "label" is a Qt window with one
// label; "two" is two top-level windows, one a small form of a label and a
// line edit, the other drawing a bitmap (the demo's 640 x 480 background).

#include "readymark.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

namespace {

class Picture : public QWidget {
public:
    explicit Picture(const QPixmap &p) : m_pixmap(p) { setFixedSize(p.size()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).drawPixmap(0, 0, m_pixmap);
    }

private:
    QPixmap m_pixmap;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || (std::strcmp(argv[1], "label") != 0 && std::strcmp(argv[1], "two") != 0)
        || (std::strcmp(argv[1], "two") == 0 && argc < 3)) {
        std::fprintf(stderr, "usage: cvstartfloor label | two BITMAP\n");
        return 2;
    }
    QApplication app(argc, argv);
    cvbench::ReadyMark mark;
    QList<QWidget *> windows;
    if (std::strcmp(argv[1], "label") == 0) {
        auto *w = new QLabel(QStringLiteral("Hello"));
        w->show();
        windows << w;
    } else {
        auto *form = new QWidget;
        auto *lay = new QVBoxLayout(form);
        lay->addWidget(new QLabel(QStringLiteral("Menu file")));
        lay->addWidget(new QLineEdit(QStringLiteral("CorvMn.ini")));
        QImageReader r(QString::fromLocal8Bit(argv[2]), "bmp");
        r.setAutoDetectImageFormat(false);
        const QImage img = r.read();
        if (img.isNull()) {
            std::fprintf(stderr, "cvstartfloor: cannot read %s\n", argv[2]);
            return 1;
        }
        auto *pic = new Picture(QPixmap::fromImage(img));
        form->show();
        pic->show();
        windows << form << pic;
    }
    mark.expect(windows);
    QTimer::singleShot(10000, [] { std::_Exit(3); });
    return app.exec();
}
