// Pasting into the text boxes of the windows takes the plain text of what
// the clipboard offers, and nothing at all when the clipboard's data is
// gone, empty or only a picture; the message boxes' text cannot be
// selected and copied in the first place.

#include "app/startup.h"
#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "platform/qtdesktop.h"
#include "savemenus.h"
#include "support/fixtures.h"
#include "ui/button/form3.h"
#include "ui/canvas/form1.h"
#include "ui/settings/form2.h"
#include "ui/textarea/form6.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using namespace cv;
using namespace cvtest;

namespace {

// Clipboard data as another program offers it: the formats are listed at
// once, the bytes are asked of the owner when a paste wants them. Once the
// owner is gone the formats are still listed but no bytes come.
class OwnedMime : public QMimeData
{
public:
    OwnedMime(QObject *owner, QStringList formats, QByteArray plain, QByteArray markdown)
        : m_owner(owner), m_formats(std::move(formats)), m_plain(std::move(plain)), m_markdown(std::move(markdown))
    {
    }
    QStringList formats() const override { return m_formats; }
    bool hasFormat(const QString &f) const override { return m_formats.contains(f); }

protected:
    QVariant retrieveData(const QString &f, QMetaType) const override
    {
        if (!m_owner)
            return QVariant();
        if (f == QLatin1String("text/plain"))
            return m_plain;
        if (f == QLatin1String("text/markdown"))
            return m_markdown;
        if (f == QLatin1String("text/html"))
            return QByteArray("<b>" + m_plain + "</b>");
        return QVariant();
    }

private:
    QPointer<QObject> m_owner;
    QStringList m_formats;
    QByteArray m_plain, m_markdown;
};

const QStringList kRichFirst{QStringLiteral("text/markdown"), QStringLiteral("text/html"),
                             QStringLiteral("text/plain"), QStringLiteral("application/vnd.oasis.opendocument.text")};

struct Session {
    QTemporaryDir tmp;
    FakeDesktop desk;
    std::unique_ptr<Editor> ed;

    bool start()
    {
        writeFile(tmp.path(), Editor::kFlagFile, "flag\r\n");
        for (int i = 0; i < 2; ++i)
            writeBitmap(tmp.path(), QStringLiteral("b%1.bmp").arg(i));
        writeBitmap(tmp.path(), QStringLiteral("back.bmp"));
        writeFile(tmp.path(), QStringLiteral("CorvMn.ini"), buildMenuText(smallMenu(), 15));
        ed = std::make_unique<Editor>(desk);
        StartOptions o;
        o.programDir = tmp.path();
        const bool ok = cv::startup(*ed, o);
        desk.clear();
        return ok;
    }
};

} // namespace

class TestPaste : public QObject
{
    Q_OBJECT
private slots:
    void pasteCopes_data();
    void pasteCopes();
    void messageTextNotCopied();
    void manyRefusedCharacters_data();
    void manyRefusedCharacters();
};

void TestPaste::pasteCopes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected"); // the field afterwards; it held "ab" with the cursor after "a"

    const QStringList fields{"default text", "description", "caption", "command", "background"};
    for (const QString &f : fields) {
        QTest::addRow("%s: owner gone", qPrintable(f)) << f << "owner gone" << "ab";
        QTest::addRow("%s: cleared", qPrintable(f)) << f << "cleared" << "ab";
        QTest::addRow("%s: empty text", qPrintable(f)) << f << "empty text" << "ab";
        QTest::addRow("%s: picture only", qPrintable(f)) << f << "picture" << "ab";
        // Rich forms listed first (as a selection copied from a label
        // offers them): the box takes the plain text, not the markdown.
        QTest::addRow("%s: rich forms first", qPrintable(f)) << f << "rich first" << "aplainb";
    }
}

void TestPaste::pasteCopes()
{
    QFETCH(QString, field);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);

    Session s;
    QVERIFY(s.start());
    std::unique_ptr<Form3> form3;
    std::unique_ptr<Form6> form6;
    QLineEdit *line = nullptr;
    QPlainTextEdit *plain = nullptr;
    if (field == QLatin1String("default text")) {
        form6 = std::make_unique<Form6>(*s.ed, s.ed->form1);
        plain = form6->Text1;
    } else if (field == QLatin1String("description")) {
        form3 = std::make_unique<Form3>(*s.ed, 0, s.ed->form1);
        plain = form3->Text1_3;
    } else if (field == QLatin1String("command")) {
        form3 = std::make_unique<Form3>(*s.ed, 0, s.ed->form1);
        line = form3->Text1[1];
    } else if (field == QLatin1String("caption")) {
        line = s.ed->form2->Text6;
    } else {
        line = s.ed->form2->Combo3->lineEdit();
    }
    QWidget *w = line ? static_cast<QWidget *>(line) : plain;
    if (line) {
        line->setText(QStringLiteral("ab"));
        line->setCursorPosition(1);
    } else {
        plain->setPlainText(QStringLiteral("ab"));
        QTextCursor c = plain->textCursor();
        c.setPosition(1);
        plain->setTextCursor(c);
    }

    QClipboard *cb = QGuiApplication::clipboard();
    auto owner = std::make_unique<QObject>();
    if (clipboard == QLatin1String("owner gone")) {
        cb->setMimeData(new OwnedMime(owner.get(), kRichFirst, "plain", "**bold**"));
        owner.reset();
    } else if (clipboard == QLatin1String("cleared")) {
        cb->setText(QStringLiteral("old"));
        cb->clear();
    } else if (clipboard == QLatin1String("empty text")) {
        cb->setMimeData(new OwnedMime(owner.get(), kRichFirst, "", ""));
    } else if (clipboard == QLatin1String("picture")) {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        cb->setImage(img);
    } else {
        cb->setMimeData(new OwnedMime(owner.get(), kRichFirst, "plain", "**bold**"));
    }

    // The key the author presses, and the paste of the box's menu.
    w->setFocus();
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    const QString afterKey = line ? line->text() : plain->toPlainText();
    QCOMPARE(afterKey, expected);
    if (line)
        line->paste();
    else
        plain->paste();
    const QString twice = expected == QLatin1String("ab") ? expected : QStringLiteral("aplainplainb");
    QCOMPARE(line ? line->text() : plain->toPlainText(), twice);
    QVERIFY(s.desk.texts().isEmpty());
    cb->clear();
}

// A paste of a few hundred thousand characters the file cannot hold, alone
// or between ones it can: they go in one edit of the text, not in one edit
// (and one layout of the whole text) each, and the box ends with the text
// that stays, the cursor after it and one message.
void TestPaste::manyRefusedCharacters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept"); // what of it stays
    const int n = 300000;
    const QString kappas(n, QChar(0x03BA));
    QString mixed;
    mixed.reserve(n);
    for (int i = 0; i < n; ++i)
        mixed += (i % 2 ? QStringLiteral("x") : QStringLiteral("\u03BA"));
    const QString xs(n / 2, QLatin1Char('x'));
    for (const QString f : {"default text", "description"}) {
        QTest::addRow("%s: refused alone", qPrintable(f)) << f << kappas << QString();
        QTest::addRow("%s: refused between kept", qPrintable(f)) << f << mixed << xs;
    }
}

void TestPaste::manyRefusedCharacters()
{
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    Session s;
    QVERIFY(s.start());
    std::unique_ptr<Form3> form3;
    std::unique_ptr<Form6> form6;
    QPlainTextEdit *plain = nullptr;
    if (field == QLatin1String("default text")) {
        form6 = std::make_unique<Form6>(*s.ed, s.ed->form1);
        plain = form6->Text1;
    } else {
        form3 = std::make_unique<Form3>(*s.ed, 0, s.ed->form1);
        plain = form3->Text1_3;
    }
    // On the screen, laid out as the author sees it.
    plain->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(plain->window()));
    plain->setPlainText(QStringLiteral("ab"));
    QTextCursor at = plain->textCursor();
    at.setPosition(1);
    plain->setTextCursor(at);
    QGuiApplication::clipboard()->setText(pasted);
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(plain->toPlainText(), QStringLiteral("a") + kept + QStringLiteral("b"));
    QCOMPARE(plain->textCursor().position(), 1 + int(kept.size()));
    QCOMPARE(s.desk.texts().size(), 1);
    // The document recorded the paste and the one edit that took the
    // refused characters out (a removal and an insertion), not an edit
    // (each laying the text out again) for every character.
    QVERIFY2(plain->document()->availableUndoSteps() <= 4,
             qPrintable(QString::number(plain->document()->availableUndoSteps())));
    QGuiApplication::clipboard()->clear();
}

// A selection in a message box is where the paste that brought the editor
// down came from: the box's text cannot be selected, so nothing is copied.
void TestPaste::messageTextNotCopied()
{
    QtDesktop desk;
    QClipboard *cb = QGuiApplication::clipboard();
    cb->setText(QStringLiteral("before"));
    bool seen = false;
    bool selectable = true;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QLabel *l : box->findChildren<QLabel *>()) {
            if (l->text() != QLatin1String("Menu Saved"))
                continue;
            seen = true;
            l->setSelection(0, 10);
            selectable = l->hasSelectedText();
            QTest::mouseDClick(l, Qt::LeftButton, {}, QPoint(5, l->height() / 2));
            QTest::keyClick(l, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(l, Qt::Key_C, Qt::ControlModifier);
        }
        box->accept();
    });
    desk.messageBox(nullptr, QStringLiteral("Menu Saved"), MsgOkOnly, QString());
    QVERIFY(seen);
    QVERIFY(!selectable);
    QCOMPARE(cb->text(), QStringLiteral("before"));
    cb->clear();
}

QTEST_MAIN(TestPaste)
#include "tst_paste.moc"
