#pragma once
// The settings window: the menu file, every menu-wide setting, the save
// and exit commands and the information panel.

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace cv {

class Editor;

class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(Editor &ed, QWidget *parent = nullptr);
    ~Form2() override;

    // A rectangle given in twips, in pixels of this screen.
    QRect tw(int left, int top, int width, int height) const;

    void fillVersionLabels();
    // Re-reads the menu-file and bitmap lists of the program directory.
    void refreshFileLists();
    // Sets every control from the menu (their change handlers run).
    void syncFromMenu();
    void placeInfoPanel();
    void showInfoPanel(bool show);
    // Pulls a button group that lies outside the canvas back onto it.
    void offFormCheck();

    QComboBox *Combo4 = nullptr;
    QPushButton *Command2 = nullptr; // Save
    QPushButton *Command3 = nullptr; // Save As
    QPushButton *Command1 = nullptr; // Exit
    QLabel *Label10[2] = {nullptr, nullptr};
    QGroupBox *Frame4 = nullptr;     // information panel
    QPlainTextEdit *Text4 = nullptr;
    QPushButton *Command6 = nullptr; // View Help
    QPushButton *Command4 = nullptr; // done reading
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    Editor &ed;
};

} // namespace cv
