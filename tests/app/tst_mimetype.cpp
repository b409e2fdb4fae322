// The installed file type of menus: the content decides, as the editor's
// own menu-file list does, whatever the file is called.

#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace cvtest;

class TestMimeType : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void decidedByContent_data();
    void decidedByContent();

private:
    QTemporaryDir m_data; // an XDG data directory with the type installed
    QTemporaryDir m_files;
};

void TestMimeType::initTestCase()
{
    // The type as the package installs it, in a database of its own beside
    // the system's, built by the system's own tool.
    const QString mime = m_data.filePath(QStringLiteral("mime"));
    QVERIFY(QDir().mkpath(mime + QStringLiteral("/packages")));
    QVERIFY(QFile::copy(qEnvironmentVariable("CV_SOURCE_DIR") + QStringLiteral("/packaging/cvmenued-mime.xml"),
                        mime + QStringLiteral("/packages/cvmenued.xml")));
    QCOMPARE(QProcess::execute(QStringLiteral("update-mime-database"), {mime}), 0);
    // Before the first use of the database in this process.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_data.path()) + ":/usr/local/share:/usr/share");
    QVERIFY(QMimeDatabase().mimeTypeForName(QStringLiteral("application/x-corvela-menu")).isValid());
}

void TestMimeType::decidedByContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("menu");
    const QByteArray header = "Corvela Graphic Menu Editor 5.0.0\r\n0\r\nMy Disc\r\n";
    QTest::newRow("the default menu") << "CorvMn.ini" << header << true;
    QTest::newRow("a menu of any name") << "Second.INI" << header << true;
    QTest::newRow("corv*.ini of another program") << "corvsetup.ini" << QByteArray("[Setup]\r\nPath=C:\\\r\n")
                                                  << false;
    QTest::newRow("an empty corv*.ini") << "corvempty.ini" << QByteArray() << false;
    QTest::newRow("the first-use flag file") << "CVMenuEd.INI" << QByteArray("This file is a flag\r\n") << false;
}

void TestMimeType::decidedByContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, menu);
    const QString path = writeFile(m_files.path(), name, content);
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QCOMPARE(type == QLatin1String("application/x-corvela-menu"), menu);
}

QTEST_GUILESS_MAIN(TestMimeType)
#include "tst_mimetype.moc"
