// The text report files as the desktop sees them: `file`, which file managers
// and mail programs use to choose a viewer, must class every one as UTF-16
// little-endian text.

#include "client_program.h"
#include "report_fixture.h"
#include "test_registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// One temporary directory holds both the fixture data and every generated report, and it is
// removed when the test object is destroyed after the run.
class TestTextMime : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_data;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_data = m_dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(m_data));
        // The fixture is written once for all six rows, and each row writes only its own report.
        // An empty result means success; any other text is the reason, which QVERIFY2 shows.
        const QString error = writeReportFixture(m_data);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void textReportIsUtf16Text_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("company");
        // Each of the three kinds gets two rows, one with --company and one without, named for
        // example "daily" and "daily company".
        for (const QString &kind :
            { QStringLiteral("single"), QStringLiteral("selected"), QStringLiteral("daily") }) {
            QTest::newRow(qPrintable(kind)) << kind << false;
            QTest::newRow(qPrintable(kind + QStringLiteral(" company"))) << kind << true;
        }
    }
    void textReportIsUtf16Text()
    {
        QFETCH(QString, kind);
        QFETCH(bool, company);
        QString error;
        // An empty path means the `file` program was not found, and error says why.
        const QString file = findClientProgram(QStringLiteral("file"), QStringLiteral("file"), error);
        QVERIFY2(!file.isEmpty(), qPrintable(error));

        // Each row writes its own file, for example "daily-company.txt" or "single.txt", so no row
        // reads another row's output.
        const QString output = m_dir.filePath(
            QStringLiteral("%1%2.txt").arg(kind, company ? QStringLiteral("-company") : QString()));
        QStringList arguments = reportFixtureArguments(m_data, kind);
        if (company)
            arguments << QStringLiteral("--company");
        error = writeReportWithCli(arguments, QStringLiteral("txt"), output);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // With --mime and --brief, `file` prints only the type and charset, without the file name.
        // The run may take up to 30000 ms.
        const ClientProgramRun run
            = runClientProgram(file, { QStringLiteral("--mime"), QStringLiteral("--brief"), output }, 30000);
        QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
        // trimmed() drops the newline that `file` prints after its answer.
        QCOMPARE(run.out.trimmed(), QByteArray("text/plain; charset=utf-16le"));
    }
};

ZEGARNIK_TEST(TestTextMime);
#include "tst_text_mime.moc"
