// Where the help button finds our own guide: the installed one beside the
// executable first, then the source tree's, then the XDG data folders; the
// first folder with an index.html wins.

#include "controllers/user_guide.h"
#include "test_files.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestUserGuide : public QObject {
    Q_OBJECT
private slots:
    void theInstalledGuideIsTriedFirst()
    {
        const QStringList folders = userGuideFolders();
        QVERIFY(folders.size() >= 2);
        QCOMPARE(folders.at(0),
            QDir::cleanPath(
                QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zegarnik/help")));
        const QString sourceGuide = QDir::cleanPath(QStringLiteral(__FILE__ "/../../../resources/help"));
        QCOMPARE(folders.at(1), sourceGuide);
        const QString xdg
            = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).constFirst();
        QVERIFY(folders.contains(xdg + QStringLiteral("/zegarnik/help")));
        // From the build tree nothing is installed beside the executable:
        // the source tree's guide is the one found.
        QCOMPARE(userGuideIndex(), sourceGuide + QStringLiteral("/index.html"));
    }

    void theFirstFolderWithAnIndexWins()
    {
        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("empty"));
        const QString second = dir.filePath(QStringLiteral("second"));
        const QString third = dir.filePath(QStringLiteral("third"));
        for (const QString &folder : { empty, second, third })
            QDir().mkpath(folder);
        // A folder named index.html is no guide.
        QDir().mkpath(empty + QStringLiteral("/index.html/x"));
        writeTestFile(second + QStringLiteral("/index.html"), "<html></html>");
        writeTestFile(third + QStringLiteral("/index.html"), "<html></html>");
        QCOMPARE(userGuideIndex({ dir.filePath(QStringLiteral("missing")), empty, second, third }),
            second + QStringLiteral("/index.html"));
        QCOMPARE(userGuideIndex({ empty }), QString());
        QCOMPARE(userGuideIndex(QStringList {}), QString());
    }
};

ZEGARNIK_TEST(TestUserGuide);
#include "tst_user_guide.moc"
