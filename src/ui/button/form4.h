#pragma once
// The quick command card: one example of every form a button command can
// take. A modal reference window that places itself in the top-right
// corner of the screen.

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace cv {

class Desktop;

class Form4 : public QDialog {
    Q_OBJECT
public:
    explicit Form4(Desktop &desk, QWidget *parent = nullptr);
    ~Form4() override;

    // Where the card goes: its right edge and its top five pixels from the
    // screen's edges, for a card of outerWidth pixels.
    static QPoint placeFor(QSize screen, int outerWidth);

    QLabel *Label2 = nullptr;
    QGroupBox *Frame1[7] = {};
    QLabel *Label1[7] = {};
    QLabel *Label3[2] = {};
    QPushButton *Command1 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void place();
    Desktop &desk;
};

} // namespace cv
