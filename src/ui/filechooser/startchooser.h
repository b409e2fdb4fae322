#pragma once
// The file chooser the editor starts with when it has no menu to open (the
// desktop's launcher, or an installed editor started where there are no
// menus): it asks for a menu file, and offers a new menu folder instead.

#include <QFileDialog>

class QPushButton;

namespace cv {

class StartChooser : public QFileDialog {
    Q_OBJECT
public:
    enum Choice { Cancelled, MenuFile, NewFolder };

    explicit StartChooser(const QString &startDir, QWidget *parent = nullptr);

    // What the author chose once exec() returned, and the menu file chosen.
    Choice choice() const { return m_choice; }
    QString menuFile() const;
    QPushButton *newFolderButton() const { return m_newFolder; }

    // Asks for the new menu folder's name in START's directory (a save
    // dialog: a name that is not there yet is made). Empty when cancelled.
    static QString askNewFolder(const QString &start, QWidget *parent = nullptr);

private:
    Choice m_choice = Cancelled;
    QPushButton *m_newFolder = nullptr;
};

} // namespace cv
