// The CSV report files opened in a real spreadsheet: every flavour must give
// the table the document holds, cell by cell, with every name whole in one
// text cell and nothing run as a formula.

#include "csv_records.h"
#include "flat_ods_reader.h"
#include "report_fixture.h"
#include "spreadsheet_import.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>

namespace {

const QStringList Kinds { QStringLiteral("single"), QStringLiteral("selected"), QStringLiteral("daily") };

QString utf16LeText(const QByteArray &bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.constData(), text.size(), text.data());
    return text;
}

// How a name reaches a report's cell: full name, a space, the extra
// identifier, behind the apostrophe that keeps a spreadsheet from taking it
// for a formula. LibreOffice keeps that apostrophe as part of the imported
// text (it only hides one typed into a cell), so the cell shows "'=1+2 ...".
QString expectedNameCell(const FixtureEmployee &employee)
{
    const QString name = employee.fullName + u' ' + employee.extraId;
    static const QString formulaStarts = QStringLiteral("=+-@");
    return formulaStarts.contains(name.front()) ? u'\'' + name : name;
}

QList<FixtureEmployee> employeesOfKind(const QString &kind)
{
    QList<FixtureEmployee> employees;
    for (const FixtureEmployee &employee : reportFixtureEmployees()) {
        if (kind == u"daily" || (kind == u"selected" && reportFixtureSelection().contains(employee.card))
            || (kind == u"single" && employee.card == reportFixtureSingleCard()))
            employees.append(employee);
    }
    return employees;
}

} // namespace

Q_DECLARE_METATYPE(FormulaImport)

class TestSpreadsheet : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QMap<QString, CellTable> m_documents; // kind -> the plain CSV read by RFC 4180
    QMap<QString, SheetTable> m_sheets; // sheetKey() -> what the spreadsheet shows

    QString path(const QString &name) const { return m_dir.filePath(name); }

    static QString sheetKey(const QString &name, FormulaImport formulas)
    {
        return formulas == FormulaImport::Evaluated ? name + QStringLiteral("-evaluated") : name;
    }

    void importSheets(const QStringList &files, FormulaImport formulas)
    {
        const QString sheetDir = path(sheetKey(QStringLiteral("sheets"), formulas));
        QVERIFY(QDir().mkpath(sheetDir));
        const QString importError
            = convertCsvToFlatOds(files, formulas, sheetDir, path(QStringLiteral("profile")));
        QVERIFY2(importError.isEmpty(), qPrintable(importError));
        for (const QString &file : files) {
            const QString name = QFileInfo(file).completeBaseName();
            QString error;
            const SheetTable sheet
                = readFlatOdsSheet(QDir(sheetDir).filePath(name + QStringLiteral(".fods")), error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            m_sheets.insert(sheetKey(name, formulas), sheet);
        }
    }

    SheetTable sheet(const QString &name, FormulaImport formulas = FormulaImport::Text) const
    {
        const QString key = sheetKey(name, formulas);
        if (!m_sheets.contains(key))
            qFatal("no sheet %s", qPrintable(key));
        return m_sheets.value(key);
    }

private slots:
    // One data folder, every report file written by the real zegarnik-cli,
    // and the spreadsheet opening all of them at once.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString data = path(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        const QString fixtureError = writeReportFixture(data);
        QVERIFY2(fixtureError.isEmpty(), qPrintable(fixtureError));

        const QString csvDir = path(QStringLiteral("csv"));
        QVERIFY(QDir().mkpath(csvDir));
        QStringList files;
        for (const QString &kind : Kinds) {
            for (const QString &format : { QStringLiteral("csv-excel"), QStringLiteral("csv-plain") }) {
                const QString file = QDir(csvDir).filePath(kind + u'-' + format + QStringLiteral(".csv"));
                const QString error = writeReportWithCli(reportFixtureArguments(data, kind), format, file);
                QVERIFY2(error.isEmpty(), qPrintable(error));
                files.append(file);
            }
            const QByteArray plain
                = readTestFile(QDir(csvDir).filePath(kind + QStringLiteral("-csv-plain.csv")));
            m_documents.insert(kind, withoutTrailingEmptyCells(readCsvRecords(utf16LeText(plain))));
            // How "Zapis csv (Excel)" used to start: the byte-order mark and
            // a lone quotation mark.
            const QString old = QDir(csvDir).filePath(kind + QStringLiteral("-old-excel.csv"));
            writeTestFile(old, QByteArray("\xFF\xFE\x22\x00", 4) + plain);
            files.append(old);
        }

        // One start of the spreadsheet per set of import options.
        importSheets(files, FormulaImport::Text);
        if (QTest::currentTestFailed())
            return;
        importSheets(files.filter(QStringLiteral("-csv-")), FormulaImport::Evaluated);
    }

    // With "Evaluate formulas" on as well: a field that a spreadsheet would
    // run must stay text even for a user who turned that on.
    void opensAsTheDocumentsTable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<FormulaImport>("formulas");
        for (const QString &kind : Kinds) {
            for (const QString &format : { QStringLiteral("csv-excel"), QStringLiteral("csv-plain") }) {
                const QString tag = kind + u' ' + format;
                QTest::newRow(qPrintable(tag)) << kind << format << FormulaImport::Text;
                QTest::newRow(qPrintable(tag + QStringLiteral(", formulas evaluated")))
                    << kind << format << FormulaImport::Evaluated;
            }
        }
    }
    void opensAsTheDocumentsTable()
    {
        QFETCH(QString, kind);
        QFETCH(QString, format);
        QFETCH(FormulaImport, formulas);
        const SheetTable sheet = this->sheet(kind + u'-' + format, formulas);
        for (qsizetype row = 0; row < sheet.size(); ++row) {
            for (qsizetype column = 0; column < sheet[row].size(); ++column) {
                const SheetCell &cell = sheet[row][column];
                const QByteArray where = QStringLiteral("row %1 column %2: %3")
                                             .arg(row + 1)
                                             .arg(column + 1)
                                             .arg(cell.text)
                                             .toUtf8();
                QVERIFY2(!cell.formula, where.constData());
                QVERIFY2(!cell.text.contains(u'\n') && !cell.text.contains(u'\r'), where.constData());
            }
        }
        const CellTable &document = m_documents[kind];
        QVERIFY(!document.isEmpty());
        const QString difference = firstDifference(document, withoutTrailingEmptyCells(sheetTexts(sheet)));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        qsizetype cells = 0;
        qsizetype columns = 0;
        for (const QStringList &row : document) {
            cells += row.size();
            columns = std::max(columns, row.size());
        }
        qInfo("%lld rows, %lld columns, %lld cells compared", qlonglong(document.size()), qlonglong(columns),
            qlonglong(cells));
    }

    void everyNameIsOneTextCell_data() { opensAsTheDocumentsTable_data(); }
    void everyNameIsOneTextCell()
    {
        QFETCH(QString, kind);
        QFETCH(QString, format);
        QFETCH(FormulaImport, formulas);
        const SheetTable sheet = this->sheet(kind + u'-' + format, formulas);
        const QList<FixtureEmployee> employees = employeesOfKind(kind);
        QVERIFY(!employees.isEmpty());
        for (const FixtureEmployee &employee : employees) {
            const QString expected = expectedNameCell(employee);
            bool found = false;
            for (const QList<SheetCell> &row : sheet) {
                for (const SheetCell &cell : row)
                    found = found || (cell.text == expected && cell.valueType == u"string");
            }
            QVERIFY2(found, qPrintable(QStringLiteral("no text cell \"%1\"").arg(expected)));
        }
    }

    // The file that "Zapis csv (Excel)" wrote before: its lone quotation mark
    // opens a quoted field in A1 that runs to the next quotation mark of the
    // file. This comparison must see that, or it would not have caught it.
    void oldExcelStartDoesNotOpenAsTheDocumentsTable_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : Kinds)
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void oldExcelStartDoesNotOpenAsTheDocumentsTable()
    {
        QFETCH(QString, kind);
        const SheetTable sheet = this->sheet(kind + QStringLiteral("-old-excel"));
        const CellTable &document = m_documents[kind];
        QVERIFY(!sheet.isEmpty() && !sheet.first().isEmpty());
        QVERIFY(!firstDifference(document, withoutTrailingEmptyCells(sheetTexts(sheet))).isEmpty());
        // A1 swallowed the lines up to the next quotation mark.
        QVERIFY2(sheet.first().first().text.contains(u'\n'), qPrintable(sheet.first().first().text));
    }
};

ZEGARNIK_TEST(TestSpreadsheet);
#include "tst_spreadsheet.moc"
