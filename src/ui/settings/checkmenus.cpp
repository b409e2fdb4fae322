/*
 * Runs the menu check over the program directory, shows the result as rows, and lets the user open
 * a menu or export the directory as a CD image or as web pages. refresh() sets the shared state:
 * it replaces findings, builds the rows in the same order and switches the two export buttons. Row
 * numbers are used as indexes into findings, so the two must stay in step. Both exports call
 * refresh() again, stop on errors, put their questions next and write last. Opening a menu goes
 * through the editor's document state, with its busy and unsaved-changes rules.
 */
#include "checkmenus.h"
#include "ui/windows.h"

#include "document/editor.h"
#include "model/cdimage.h"
#include "model/playersign.h"
#include "ui/canvas/form1.h"
#include "ui/settings/form2.h"
#include "ui/web/webpages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cv {

// The position is derived from Command6, so that button must already have its geometry.
// Form2::buildLayout() calls this before addTestRunButton(), which then halves this button's width
// to make room for its own controls in the same row.
QPushButton *addCheckMenusButton(Editor &ed, Form2 &form)
{
    auto *b = new QPushButton(QCoreApplication::translate("cv::CheckMenus", "Check &Menus"), form.Frame4);
    // addTestRunButton() finds the button by this object name. Under another name the lookup gives
    // null, and the row is not divided between the two.
    b->setObjectName(QStringLiteral("CheckMenus"));
    b->setToolTip(QCoreApplication::translate("cv::CheckMenus", "Looks through every menu of the program directory for missing files, "
                                 "broken links and parts that lie off the background."));
    QRect g = form.Command6->geometry();
    // QRect::bottom() is top + height - 1, so adding 2 leaves one free pixel row. At 15 twips per
    // pixel Command6 has top 472 and height 25: its bottom is 496 and this button starts at 498.
    g.moveTop(g.bottom() + 2);
    b->setGeometry(g);
    // The form is the context object, so the connection ends with it. The editor is captured by
    // reference and has to outlive the form.
    QObject::connect(b, &QPushButton::clicked, &form, [&ed, &form] { showCheckMenus(ed, &form); });
    return b;
}

// Reuses the dialog that is a direct child of parent, or makes one. Without a parent there is
// nothing to search, so each call makes a new dialog. The dialog deletes itself on closing, so a
// caller must not keep the returned pointer beyond that.
CheckMenus *showCheckMenus(Editor &ed, QWidget *parent)
{
    CheckMenus *d = parent ? parent->findChild<CheckMenus *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!d) {
        d = new CheckMenus(ed, parent);
        d->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Runs for a new and a reused dialog alike, because the constructor leaves the list empty and
    // an open dialog may show old findings.
    d->refresh();
    d->show();
    d->raise();
    d->activateWindow();
    return d;
}

// Builds the controls but runs no check; showCheckMenus() does that through refresh(). The player
// is looked up once here, so a player that appears later is not noticed until the dialog is made
// anew.
CheckMenus::CheckMenus(Editor &e, QWidget *parent)
    : QDialog(parent), player(findPlayer(QCoreApplication::applicationDirPath())), ed(e)
{
    setWindowTitle(tr("Check Menus"));
    makeDialog(this);
    setFont(windowFont());

    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    List1 = new QTreeWidget(this);
    List1->setColumnCount(3);
    List1->setAccessibleName(tr("Findings"));
    List1->setHeaderLabels({tr("Menu"), tr("Line"), tr("Finding")});
    List1->setRootIsDecorated(false);
    List1->setUniformRowHeights(true);
    List1->setWordWrap(false);
    List1->setToolTip(tr("Double-click a finding to open its menu."));
    List1->header()->setStretchLastSection(true);
    // The item's position in the tree is the index into findings. Sorting the tree would break
    // this and open the wrong menu.
    connect(List1, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { openRow(List1->indexOfTopLevelItem(item)); });

    Label2 = new QLabel(this);
    Label2->setWordWrap(true);
    Label2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label2->setAccessibleName(tr("Selected finding"));
    Label2->setMinimumHeight(fontMetrics().lineSpacing() * 2);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The item is null when no row is current, which gives row -1 and an empty text. The upper
    // bound matters because refresh() replaces findings before it clears the old rows, so a row
    // number can briefly exceed the new list.
    connect(List1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        const int row = item ? List1->indexOfTopLevelItem(item) : -1;
        Label2->setText(row >= 0 && row < findings.size()
                            ? formatFinding(findings.at(row), findings.at(row).file)
                            : QString());
    });

    Command1 = new QPushButton(tr("Check &Again"), this);
    Command2 = new QPushButton(tr("&Close"), this);
    Command3 = new QPushButton(tr("Make CD &Image..."), this);
    Command3->setObjectName(QStringLiteral("MakeCdImage"));
    Command3->setToolTip(tr("Writes the ISO image of a CD that holds the program directory. "
                                        "Possible once the check finds no error."));
    connect(Command3, &QPushButton::clicked, this, &CheckMenus::makeImage);
    Command4 = new QPushButton(tr("Make &Web Menu..."), this);
    Command4->setObjectName(QStringLiteral("MakeWebMenu"));
    Command4->setToolTip(tr("Writes the menus as web pages that any browser shows, into a new "
                                        "folder. Possible once the check finds no error."));
    connect(Command4, &QPushButton::clicked, this, &CheckMenus::makeWebMenu);
    connect(Command1, &QPushButton::clicked, this, &CheckMenus::refresh);
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
    // Return closes; Return on a finding opens its menu instead (as a
    // double-click does) and leaves the dialog open.
    Command2->setDefault(true);
    List1->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(tr("Double-click a finding to open its menu."), this), 1);
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(List1, 1);
    lay->addWidget(Label2);
    lay->addLayout(buttons);
    resize(720, 320);
}

bool CheckMenus::eventFilter(QObject *o, QEvent *e)
{
    if (o == List1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (QTreeWidgetItem *it = List1->currentItem())
                openRow(List1->indexOfTopLevelItem(it));
            // The key is consumed even when no row is current. Passed on, it could reach the
            // dialog's default button, Close.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void CheckMenus::refresh()
{
    // The check reads the program directory, so edits that are not yet saved do not count in the
    // findings.
    findings = checkMenus(ed.desk.programDir());
    List1->clear();
    int errors = 0;
    const QIcon errIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warnIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const Finding &fd : findings) {
        auto *it = new QTreeWidgetItem(List1);
        it->setText(0, fd.file);
        it->setText(1, QString::number(fd.line));
        it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        it->setText(2, (fd.isError() ? QStringLiteral("error: ") : QStringLiteral("warning: ")) + fd.text);
        it->setToolTip(2, fd.text);
        it->setIcon(0, fd.isError() ? errIcon : warnIcon);
        // Only errors are counted; the warnings are the remainder. With 4 findings of which 1 is
        // an error, the summary says "1 error and 3 warnings".
        errors += fd.isError() ? 1 : 0;
    }
    const int warnings = int(findings.size()) - errors;
    if (findings.isEmpty()) {
        Label1->setText(tr("No problems found in the menus of %1.").arg(ed.desk.programDir()));
    } else {
        // Each arg() fills the lowest marker left, so the order of the calls matters. The
        // directory comes last, so a percent sign and digit in its name cannot be taken for a
        // marker.
        Label1->setText(tr("%1 %2 and %3 %4 in the menus of %5.")
                            .arg(errors)
                            .arg(errors == 1 ? tr("error") : tr("errors"))
                            .arg(warnings)
                            .arg(warnings == 1 ? tr("warning") : tr("warnings"))
                            .arg(ed.desk.programDir()));
    }
    // Warnings alone leave both exports available. The exports test again themselves, since files
    // can change after this point.
    Command3->setEnabled(!hasErrors(findings));
    Command4->setEnabled(!hasErrors(findings));
    // Just the first two columns are fitted to their contents; the last one stretches over the
    // remaining width.
    for (int c = 0; c < 2; ++c)
        List1->resizeColumnToContents(c);
    // Making the first row current fills Label2 through the currentItemChanged handler. With no
    // rows there is nothing to select, so the label is cleared directly.
    if (List1->topLevelItemCount() > 0)
        List1->setCurrentItem(List1->topLevelItem(0));
    else
        Label2->clear();
}

// Switches the editor to another menu in a fixed order: settle unsaved changes, set the name, read
// the file, then update the menu-file box and the canvas. Until the read succeeds, each way out
// leaves the document's file name as it was.
bool CheckMenus::openRow(int row)
{
    if (row < 0 || row >= findings.size() || ed.doc.busy)
        return false;
    // The name is copied, so the steps below do not depend on findings, which refresh() replaces
    // as a whole.
    const QString name = findings.at(row).file;
    // A menu the check names can be gone by now (or, for a missing start
    // menu, never have been there); the current menu then stays.
    if (ed.desk.lookup(name).size() <= 3) {
        // A lookup result of up to three characters counts as not found, the same limit that Form2
        // uses for menus and bitmaps.
        ed.message(Editor::menuNotFoundText());
        return false;
    }
    if (ed.unsavedChanges()) { // a changed caption alone too
        const int a = ed.message(tr("Do you wish to save changes to current menu?"),
                                 MsgYesNoCancelQuestion);
        if (a == AnsCancel)
            return false;
        // The save has to happen before the name is switched, while the menu-file box still shows
        // the old menu. A failed save stops the switch, so the changes are not overwritten.
        // Answering No falls through and drops them.
        if (a == AnsYes && !ed.saveCommand())
            return false;
    }
    // Kept to restore the name if the read fails; otherwise the document would carry the name of a
    // menu it does not hold.
    const QString before = ed.doc.INIFile;
    ed.doc.INIFile = name;
    if (!ed.readMenuFile()) {
        ed.doc.INIFile = before;
        ed.doc.busy = false;
        return false;
    }
    // The save command writes to the name the menu-file box shows.
    if (ed.form2)
        ed.form2->Combo4->setEditText(name);
    // busy is cleared after the read on success and on failure alike. Left set, it would make
    // openRow() and both exports return at once.
    ed.doc.busy = false;
    ed.desk.yield();
    if (ed.form1)
        ed.form1->GoForIt3();
    // Cleared last, because Form2's handlers set Dirty even when syncFromMenu() runs them and not
    // the user. Otherwise a menu just opened could count as changed.
    ed.doc.Dirty = false;
    return true;
}

namespace {

// The problems of a plan, at most a dozen of them, for a message box.
QString planProblems(const QStringList &errors)
{
    // The empty second entry becomes a blank line between the heading and the problems.
    QStringList lines{QCoreApplication::translate("cv::CheckMenus", "No image was written. These files cannot go on a CD:"), QString()};
    constexpr int kShown = 12;
    for (int i = 0; i < errors.size() && i < kShown; ++i)
        lines << errors.at(i);
    // With 15 errors, 12 are listed and the last line reads "... and 3 more".
    if (errors.size() > kShown)
        lines << QCoreApplication::translate("cv::CheckMenus", "... and %1 more").arg(errors.size() - kShown);
    return lines.join(QLatin1Char('\r'));
}

} // namespace

// Works in stages, each of which can end it with false: check the menus, plan without a target,
// ask for file, label and signing, plan again with the answers, sign, write. The writing comes
// last, so giving up at a question leaves no image behind.
bool CheckMenus::makeImage()
{
    if (ed.doc.busy)
        return false;
    const QString title = tr("Make CD Image");
    // The files may have changed since the list was made.
    refresh();
    if (hasErrors(findings)) {
        ed.desk.messageBox(this,
                           tr("The menus have errors (listed in this window), so the CD would not "
                                          "work. Correct them first."),
                           MsgExclamation, title);
        return false;
    }
    const QString dir = ed.desk.programDir();
    // The start menu's caption supplies the first label, which also serves the trial plan and the
    // suggested file name.
    const QString label0 = volumeLabelFromCaption(startMenuCaption(dir));
    // What a CD cannot hold is said before any question is asked.
    if (const CdImagePlan first = planCdImage(dir, QString(), label0, QString(), player); !first.errors.isEmpty()) {
        ed.desk.messageBox(this, planProblems(first.errors), MsgExclamation, title);
        return false;
    }
    const QFileInfo dirInfo(dir);
    // The suggestion lies beside the program directory, not in it. For /work/menus and the label
    // DEMO it is /work/demo.iso.
    const QString suggested =
        QDir(dirInfo.absolutePath()).filePath(label0.toLower() + QStringLiteral(".iso"));
    const QString out = ed.desk.saveFileName(this, tr("CD Image of %1").arg(dir), suggested,
                                             tr("CD images (*.iso)"));
    if (out.isEmpty())
        return false;
    if (const QString bad = imageTargetProblem(out); !bad.isEmpty()) {
        ed.desk.messageBox(this, tr("No image was written: %1.").arg(bad), MsgExclamation, title);
        return false;
    }
    QString label = label0;
    while (true) {
        // Asks until the label is valid. An empty answer, whether cancelled or cleared, ends the
        // whole export. After a refusal the box offers the converted label, while the message
        // quotes the text as typed.
        const QString typed = ed.desk.inputBox(
            this,
            tr("Volume label of the CD (at most %1 letters A-Z, digits and _):").arg(kMaxVolumeLabel),
            title, label);
        if (typed.isEmpty())
            return false;
        label = typedVolumeLabel(typed);
        const QString bad = volumeLabelProblem(label);
        if (bad.isEmpty())
            break;
        ed.desk.messageBox(this,
                           tr("\"%1\" cannot be a volume label: use 1 to %2 letters A-Z, digits and _.")
                               .arg(typed)
                               .arg(kMaxVolumeLabel),
                           MsgExclamation, title);
    }
    // Starts from the certificate used last. An empty one after the question means that the player
    // is not signed.
    QString certificate = signCertificate;
    QByteArray password;
    if (!ed.desk.askSigning(this, title, &certificate, &password))
        return false;
    // An empty choice does not erase the remembered certificate, so it is offered again next time.
    if (!certificate.isEmpty())
        signCertificate = certificate;
    // Planned anew because the trial plan had neither the final label nor the target file, and the
    // directory may have changed while the questions were open.
    CdImagePlan plan = planCdImage(dir, QString(), label, out, player);
    if (!plan.errors.isEmpty()) {
        ed.desk.messageBox(this, planProblems(plan.errors), MsgExclamation, title);
        return false;
    }
    // The player signed into a folder of its own; the image takes the copy.
    QTemporaryDir signing;
    QString signer;
    if (!certificate.isEmpty()) {
        // Signing works on the plan itself, through the pointer, and reports failure as a
        // non-empty text. The temporary folder is removed when this function ends, so it has to
        // stay in scope until the image is written.
        const QString why = signing.isValid()
            ? signPlayerOnCd(&plan, certificate, password, signing.path(), &signer)
            : tr("no folder for the signed player: %1").arg(signing.errorString());
        // Stands before the test of the result, so the password is overwritten after a failed
        // signing too, and before a message box waits for the user.
        password.fill('\0');
        if (!why.isEmpty()) {
            ed.desk.messageBox(this, tr("No image was written: %1.").arg(why), MsgExclamation, title);
            return false;
        }
    }

    // The scale is thousandths and not bytes, since QProgressDialog counts in int and an image's
    // byte count may not fit.
    QProgressDialog progress(tr("Writing %1 ...").arg(QDir::toNativeSeparators(out)),
                             tr("Cancel"), 0, 1000, this);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // Without these two settings the dialog would reset and hide itself on reaching 1000, perhaps
    // before the writer is done. It is closed explicitly after the call.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    const CdImageResult r = writeCdImage(
        plan, out,
        [&progress](qint64 done, qint64 total) {
            // Half of the bytes gives 500. A total of 0 is shown as complete, which avoids
            // dividing by zero.
            progress.setValue(total > 0 ? int(done * 1000 / total) : 1000); // lets the window's events run
            // A press on Cancel is noticed here, after setValue() has let the events run; false
            // tells the writer to stop.
            return !progress.wasCanceled();
        },
        [this, &title](qint64 total) {
            // An image that fits is accepted without a question. A larger one goes on only if the
            // user answers Yes.
            if (fitsCd(total))
                return true;
            return ed.desk.messageBox(this,
                                      tr("The image will be %1 (%2 bytes): %3.\rWrite it anyway?")
                                          .arg(QLocale().formattedDataSize(total))
                                          .arg(total)
                                          .arg(mediaFit(total)),
                                      MsgYesNoQuestion, title)
                == AnsYes;
        });
    progress.close();
    QString said;
    // Collected before the outcome is examined, so the library's messages go with the cancelled,
    // failed and successful reports alike.
    if (!r.libraryMessages.isEmpty())
        said = tr("\r\rThe image library said:\r") + r.libraryMessages.join(QLatin1Char('\r'));
    // Tested before ok, so that a cancelled run is reported as information and not as a failure.
    if (r.cancelled) {
        ed.desk.messageBox(this, tr("Cancelled: no image was written.") + said, MsgInformation, title);
        return false;
    }
    if (!r.ok) {
        ed.desk.messageBox(this,
                           tr("No image was written: %1")
                                   .arg(QString(r.error).replace(QLatin1Char('\n'), QLatin1Char('\r')))
                               + said,
                           MsgExclamation, title);
        return false;
    }
    QString fit = mediaFit(r.bytes);
    // The same text stands in mid-sentence in the size question, but starts a sentence here.
    // Indexing the first character requires it not to be empty.
    fit[0] = fit[0].toUpper();
    QString text = tr("The CD image %1 was written: %2 (%3 bytes), volume label %4.\r%5.")
                       .arg(QDir::toNativeSeparators(out), QLocale().formattedDataSize(r.bytes))
                       .arg(r.bytes)
                       .arg(label, fit);
    // A set plan.player means that a player file is added to the CD. If only playerOnCd is set,
    // the program directory already holds one. With neither, the report says nothing about a
    // player.
    if (!plan.player.isEmpty())
        text += tr("\rThe CD carries the menu player as %1").arg(plan.playerOnCd);
    else if (!plan.playerOnCd.isEmpty())
        text += tr("\rThe CD carries the program directory's own %1").arg(plan.playerOnCd);
    // Finishes the sentence begun by either branch above, which is why those texts have no full
    // stop.
    if (!plan.playerOnCd.isEmpty())
        text += plan.madeStartupFile ? tr(", started by the autorun.inf written at its root.")
                                     : QStringLiteral(".");
    if (!signer.isEmpty())
        text += tr("\rThe menu player is signed by %1.").arg(signer);
    for (const QString &w : plan.warnings) {
        QString line = w;
        line[0] = line[0].toUpper();
        text += QLatin1Char('\r') + line + QLatin1Char('.');
    }
    // Warnings change the kind of box but not the result: the image exists, so the method still
    // returns true.
    ed.desk.messageBox(this, text + said, plan.warnings.isEmpty() ? MsgInformation : MsgExclamation, title);
    return true;
}

// Follows the same pattern as makeImage() with fewer questions: check again, ask for a folder,
// build the pages, then write them.
bool CheckMenus::makeWebMenu()
{
    if (ed.doc.busy)
        return false;
    const QString title = tr("Make Web Menu");
    // The files may have changed since the list was made.
    refresh();
    if (hasErrors(findings)) {
        ed.desk.messageBox(this,
                           tr("The menus have errors (listed in this window), so the web menu would "
                                          "not work. Correct them first."),
                           MsgExclamation, title);
        return false;
    }
    const QString dir = ed.desk.programDir();
    // Suggests a sibling of the program directory: /work/menus gives "/work/menus web menu".
    const QString suggested = QDir(QFileInfo(dir).absolutePath())
                                  .filePath(QFileInfo(dir).fileName() + QStringLiteral(" web menu"));
    // A save dialog is used because the folder need not exist yet; an open dialog would expect one
    // that does.
    const QString out = ed.desk.saveFileName(this, tr("New folder for the web menu of %1").arg(dir),
                                             suggested, tr("Folders (*)"));
    if (out.isEmpty())
        return false;
    if (const QString bad = webTargetProblem(out); !bad.isEmpty()) {
        ed.desk.messageBox(this, tr("No web menu was written: %1.").arg(bad), MsgExclamation, title);
        return false;
    }
    const WebSite site = makeWebSite(ed.desk, QString());
    // Building and writing share one error text. If building fails, nothing is written, and either
    // failure is reported by the same message.
    QString error = site.error;
    if (error.isEmpty())
        error = writeWebSite(site, out);
    if (!error.isEmpty()) {
        ed.desk.messageBox(this, tr("No web menu was written: %1.").arg(error), MsgExclamation, title);
        return false;
    }
    ed.desk.messageBox(this,
                       tr("The web menu was written to %1: %2 files. Open %3 in a browser; put the "
                                      "files beside the menu player on the CD to link its documents.")
                           .arg(QDir::toNativeSeparators(out))
                           .arg(site.files.size())
                           .arg(QDir::toNativeSeparators(QDir(out).filePath(kWebStartPage))),
                       MsgInformation, title);
    return true;
}

} // namespace cv
