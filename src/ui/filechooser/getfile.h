#pragma once
// The file location dialog: a volume list, a directory tree and a file list
// for picking one file anywhere on the machine. The caller sets the caption
// and the prompt, shows it modally and reads the three results.

#include "core/layout.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace cv {

class Desktop;

class GetFile : public QDialog {
    Q_OBJECT
public:
    // Opens on startDir (normally the program directory) and its volume.
    GetFile(Desktop &desk, const QString &startDir, QWidget *parent = nullptr);
    ~GetFile() override;

    // The results, program-wide, set only by OK and Cancel. exec() returns
    // Accepted only after OK, so a caller can tell a close through the
    // window frame (which sets nothing) from a choice.
    static bool Cancelled;
    static QString ChosenDir;  // the file list's directory, absolute
    static QString ChosenFile; // the name box's text, no path

    // The mount points of this machine's volumes, the root volume first.
    static QStringList machineVolumes();
    // The mount point of the volume that holds path ("/" when unknown).
    static QString volumeOf(const QString &path);

    // Replaces the volume list (the machine's by default).
    void setVolumes(const QStringList &mountPoints);
    // Shows a directory in the tree and its files in the file list.
    void setDirectory(const QString &dir);
    QString currentDir() const { return m_dir; }
    // Selects a volume as the author does in the list.
    void chooseVolume(const QString &mountPoint);

    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QListWidget *File1 = nullptr;
    QComboBox *Drive1 = nullptr;
    QTreeWidget *Dir1 = nullptr;
    QPushButton *Command1 = nullptr; // OK
    QPushButton *Command2 = nullptr; // Cancel

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QRect tw(int left, int top, int width, int height) const;
    void driveChanged(int index);
    void fillTree();
    void fillChildren(QTreeWidgetItem *item);
    void fillFiles();
    void okClicked();
    void cancelClicked();
    static bool volumeReadable(const QString &mountPoint);

    Desktop &desk;
    int m_twipp = core::kTwipsPerPixel;
    QString m_dir;
    QString m_volume;
    bool m_inDriveChange = false;
    bool m_filling = false;
};

} // namespace cv
