// Pictures of the four tabs on the demo data, saved into the build tree
// (screenshots/tab0.png ..) so that the layout can be looked at.

#include "test_registry.h"
#include "ui/main_window.h"
#include "ui_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTest>

// Starts the program on a copy of the demo data, shows the main window, and saves a grab of each
// of the first four tabs as tab0.png to tab3.png in a screenshots folder next to the test
// executable. Before the grabs, a line is added to the message area, and a row is selected on tabs
// 1 and 2, so those views show content.
class TestScreenshots : public QObject {
    Q_OBJECT
private slots:
    void saveEveryTab()
    {
        UiFixture f;
        // The demo folder is found from this source file's path rather than from the working
        // directory.
        const QDir demo(QDir::cleanPath(QStringLiteral(__FILE__ "/../../../resources/demo")));
        QVERIFY(demo.exists(QStringLiteral("events.dat")));
        for (const QString &name : demo.entryList(QDir::Files))
            QVERIFY(QFile::copy(demo.filePath(name), f.path(name)));
        QVERIFY(f.start());
        MainWindow &w = f.window();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.appendMessage(QStringLiteral("Szukanie urządzenia..."));
        const QString out = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(out);
        for (int tab = 0; tab < 4; ++tab) {
            w.tabs->setCurrentIndex(tab);
            if (tab == 2)
                w.employeeList.widget->selectRow(1);
            if (tab == 1)
                w.cardList.widget->selectRow(0);
            // Lets the tab switch and selection repaint before the grab.
            QCoreApplication::processEvents();
            QVERIFY(w.grab().save(out + QStringLiteral("/tab%1.png").arg(tab)));
        }
    }
};

ZEGARNIK_TEST(TestScreenshots);
#include "tst_screenshots.moc"
