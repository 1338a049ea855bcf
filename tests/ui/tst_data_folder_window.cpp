// The window and the data folder's lock: held for the program's life, a
// folder another program holds left untouched, a folder with no lock
// possible still opened.

#include "platform/data_folder_lock.h"
#include "test_files.h"
#include "test_registry.h"
#include "ui_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

class TestDataFolderWindow : public QObject {
    Q_OBJECT
private slots:
    void theWindowHoldsTheFolderWhileItRuns()
    {
        UiFixture f;
        QVERIFY(f.start());
        DataFolderLock other(f.dir.path());
        QCOMPARE(other.tryTake(), DataFolderLock::Outcome::Held);
        QCOMPARE(other.holder().pid, QCoreApplication::applicationPid());
        f.app->shutdown();
        QVERIFY(!QFile::exists(f.path(QStringLiteral("zegarnik.lock"))));
        QCOMPARE(other.tryTake(), DataFolderLock::Outcome::Taken);
    }

    void aFolderAnotherProgramHoldsIsLeftAlone()
    {
        UiFixture f;
        writeTestFile(f.path(QStringLiteral("users.txt")), "0a1b2c3d4e;Kowalski;Jan;\r\n");
        DataFolderLock other(f.dir.path());
        QCOMPARE(other.tryTake(), DataFolderLock::Outcome::Taken);
        const QStringList before = QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        QVERIFY(!f.start());
        QCOMPARE(f.prompter.prompts().size(), 1);
        const Prompt prompt = f.prompter.prompts().first();
        DataFolderLock probe(f.dir.path());
        QCOMPARE(probe.tryTake(), DataFolderLock::Outcome::Held);
        QCOMPARE(prompt.text,
            probe.refusalText() + QStringLiteral("\nProgram zostanie zamknięty bez zmian w tym katalogu."));
        QCOMPARE(prompt.caption, QStringLiteral("Uwaga!"));
        QCOMPARE(prompt.icon, PromptIcon::Warning);
        QCOMPARE(f.app->window(), nullptr);
        QVERIFY(!f.guard.held); // the session's guard goes with the program
        f.app->shutdown(); // nothing to shut down
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(
            readTestFile(f.path(QStringLiteral("users.txt"))), QByteArray("0a1b2c3d4e;Kowalski;Jan;\r\n"));
    }

    // Nothing can be written where no lock can be made, so nothing can be
    // overwritten: the program says so and opens, to look and to print.
    void aFolderWithNoLockPossibleIsOpenedWithAWarning()
    {
        UiFixture f;
        const QString missing = f.path(QStringLiteral("brak"));
        f.app = std::make_unique<Application>(missing, f.services());
        QVERIFY(f.app->start());
        QCOMPARE(f.prompter.prompts().first().text,
            QStringLiteral("Nie można zablokować katalogu danych %1: katalog nie istnieje.\n"
                           "Zmian w tym katalogu nie da się zapisać.")
                .arg(QDir::toNativeSeparators(missing)));
        QCOMPARE(f.prompter.prompts().first().icon, PromptIcon::Warning);
        QVERIFY(f.app->window() != nullptr);
        f.app->shutdown();
    }
};

ZEGARNIK_TEST(TestDataFolderWindow);
#include "tst_data_folder_window.moc"
