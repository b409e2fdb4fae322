// The platform the editor asks for, from the environment and the command
// line.

#include "app/platformchoice.h"

#include <QHash>
#include <QtTest>

// Feeds made-up environments and command lines to the platform choice, then checks how the chosen
// name is put into an argument vector. The table rows expect "xcb" only where both displays are
// set and neither QT_QPA_PLATFORM nor a platform option has a value; an empty result means nothing
// is asked for. The last test stands apart from the table and passes its platform in directly.
class TestPlatformChoice : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void argumentsGainThePlatform();
};

void TestPlatformChoice::choice_data()
{
    QTest::addColumn<QString>("wayland"); // WAYLAND_DISPLAY
    QTest::addColumn<QString>("display"); // DISPLAY
    QTest::addColumn<QString>("qpa");     // QT_QPA_PLATFORM
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("asked");
    const QStringList none{QStringLiteral("cvmenued")};
    QTest::newRow("Wayland with X") << "wayland-0" << ":0" << "" << none << "xcb";
    QTest::newRow("Wayland alone") << "wayland-0" << "" << "" << none << "";
    QTest::newRow("X alone") << "" << ":0" << "" << none << "";
    QTest::newRow("neither") << "" << "" << "" << none << "";
    QTest::newRow("QT_QPA_PLATFORM chosen") << "wayland-0" << ":0" << "wayland" << none << "";
    // The variable is present with an empty value here, which must count the same as no choice.
    QTest::newRow("QT_QPA_PLATFORM empty is no choice") << "wayland-0" << ":0" << "" << none << "xcb";
    QTest::newRow("-platform chosen") << "wayland-0" << ":0" << ""
                                      << QStringList{"cvmenued", "-platform", "wayland", "corvA.ini"} << "";
    QTest::newRow("--platform chosen") << "wayland-0" << ":0" << ""
                                       << QStringList{"cvmenued", "--platform", "wayland"} << "";
    // Element 0 is the program name even when it looks like an option, so the search must start
    // after it and the answer stays "xcb".
    QTest::newRow("a menu named -platform is no program name")
        << "wayland-0" << ":0" << "" << QStringList{"-platform"} << "xcb";
    // A bare "platform" without dashes is an ordinary argument and must not suppress the choice.
    QTest::newRow("other options") << "wayland-0" << ":0" << ""
                                   << QStringList{"cvmenued", "--dir", "/tmp", "platform"} << "xcb";
}

void TestPlatformChoice::choice()
{
    QFETCH(QString, wayland);
    QFETCH(QString, display);
    QFETCH(QString, qpa);
    QFETCH(QStringList, args);
    QFETCH(QString, asked);
    const QHash<QByteArray, QByteArray> env{{"WAYLAND_DISPLAY", wayland.toUtf8()},
                                            {"DISPLAY", display.toUtf8()},
                                            {"QT_QPA_PLATFORM", qpa.toUtf8()}};
    // The lookup is passed in as a function, so the rows neither depend on nor change the real
    // environment of the test process.
    const QByteArray got = cv::platformToAskFor(args, [&](const char *n) { return env.value(n); });
    QCOMPARE(QString::fromLatin1(got), asked);
}

void TestPlatformChoice::argumentsGainThePlatform()
{
    char prog[] = "cvmenued", menu[] = "corvA.ini";
    char *argv[] = {prog, menu, nullptr};
    const cv::PlatformArgs with(2, argv, QByteArrayLiteral("xcb"));
    // Two arguments plus the inserted pair make four: the pair goes straight after the program
    // name, moving corvA.ini from index 1 to 3.
    QCOMPARE(with.argc, 4);
    QCOMPARE(QByteArray(with.argv[0]), QByteArray("cvmenued"));
    QCOMPARE(QByteArray(with.argv[1]), QByteArray("-platform"));
    QCOMPARE(QByteArray(with.argv[2]), QByteArray("xcb"));
    QCOMPARE(QByteArray(with.argv[3]), QByteArray("corvA.ini"));
    // The new vector must keep the null entry at argv[argc], as main() receives it.
    QCOMPARE(with.argv[4], nullptr);
    const cv::PlatformArgs without(2, argv, QByteArray());
    QCOMPARE(without.argc, 2);
    // This compares addresses: with no platform to add, the caller's own array is handed on, not a
    // copy.
    QCOMPARE(without.argv, argv);
}

// No GUI application is created, so the test runs without any display.
QTEST_GUILESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
