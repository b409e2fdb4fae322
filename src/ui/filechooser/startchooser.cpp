#include "startchooser.h"

#include "model/menu.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>

namespace cv {

StartChooser::StartChooser(const QString &startDir, QWidget *parent)
    : QFileDialog(parent, tr("Open Menu - %1").arg(kAppTitle), startDir,
                  tr("Menu files (*.ini *.INI *.Ini);;All files (*)"))
{
    // Qt's own dialog, so that the button below can sit in it.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    m_newFolder = new QPushButton(tr("New menu folder..."), this);
    m_newFolder->setObjectName(QStringLiteral("newMenuFolder"));
    m_newFolder->setAutoDefault(false);
    m_newFolder->setToolTip(tr("Make a new folder with a starter menu to begin from"));
    m_newFolder->setAccessibleDescription(m_newFolder->toolTip());
    // Beside Open and Cancel when the dialog's own button box is found,
    // else in a row of its own below the dialog.
    if (auto *box = findChild<QDialogButtonBox *>())
        box->addButton(m_newFolder, QDialogButtonBox::ActionRole);
    else if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(m_newFolder, grid->rowCount(), 0, 1, -1, Qt::AlignLeft);
    connect(m_newFolder, &QPushButton::clicked, this, [this] {
        m_choice = NewFolder;
        // done() of the file dialog itself would check the selection.
        QDialog::done(QDialog::Rejected);
    });
    connect(this, &QFileDialog::fileSelected, this, [this] { m_choice = MenuFile; });
}

QString StartChooser::menuFile() const
{
    const QStringList files = selectedFiles();
    return m_choice == MenuFile && !files.isEmpty() ? files.first() : QString();
}

QString StartChooser::askNewFolder(const QString &start, QWidget *parent)
{
    QFileDialog d(parent, tr("New Menu Folder - %1").arg(kAppTitle), start);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setLabelText(QFileDialog::FileName, tr("Folder name:"));
    d.setLabelText(QFileDialog::Accept, tr("&Make"));
    d.selectFile(QStringLiteral("My Disc"));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().first();
}

} // namespace cv
