#pragma once
// "Check Menus" on the information panel of the settings window: the menu
// doctor's findings for the program directory, one a row; double-clicking
// a row opens that menu.

#include "model/doctor.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace cv {

class Editor;
class Form2;

// Puts the "Check Menus" button on Form2's information panel, below
// "View Help". Returns the button.
QPushButton *addCheckMenusButton(Editor &ed, Form2 &form);

class CheckMenus : public QDialog {
    Q_OBJECT
public:
    explicit CheckMenus(Editor &ed, QWidget *parent = nullptr);

    // Checks the program directory again and lists what it finds.
    void refresh();
    // Opens the menu of finding row in the editor, asking first what to do
    // with unsaved changes. True when that menu is now the one edited.
    bool openRow(int row);
    // "Make CD Image...": checks once more (the menus, then the files a CD
    // cannot hold), asks for the image file and the volume label and writes the image of the program directory with a
    // progress dialog that can be cancelled. True when an image was written.
    bool makeImage();
    // "Make Web Menu...": checks once more as makeImage() does, asks for a
    // new (or empty) folder and writes the menus as web pages into it
    // (ui/web/webpages.h). True when the pages were written.
    bool makeWebMenu();

    QList<Finding> findings;
    // The menu player the image carries (the one beside the program, or
    // installed with it); empty when there is none.
    QString player;
    // The certificate the player was last signed with in this session,
    // offered again (its password is never kept).
    QString signCertificate;
    QTreeWidget *List1 = nullptr;
    QLabel *Label1 = nullptr;       // summary
    QLabel *Label2 = nullptr;       // the chosen finding in full
    QPushButton *Command1 = nullptr; // Check Again
    QPushButton *Command2 = nullptr; // Close
    QPushButton *Command3 = nullptr; // Make CD Image...
    QPushButton *Command4 = nullptr; // Make Web Menu...

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Editor &ed;
};

// Shows the dialog (one at a time, beside its parent) and checks afresh.
CheckMenus *showCheckMenus(Editor &ed, QWidget *parent);

} // namespace cv
