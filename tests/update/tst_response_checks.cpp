// The rules a server's answer meets before its body may become an update file.

#include "test_registry.h"
#include "update/response_checks.h"

#include <QTest>

class TestResponseChecks : public QObject {
    Q_OBJECT
private slots:
    void encoding_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("identity");
        // An absent header, or identity in any case with spaces around it, counts as identity.
        // Every listed coding must be identity, so one gzip after identity fails the whole header,
        // and any other coding fails whatever its case.
        QTest::newRow("absent") << QByteArray() << true;
        QTest::newRow("identity") << QByteArray("identity") << true;
        QTest::newRow("identity, other case and spaces") << QByteArray("  IDENTITY ") << true;
        QTest::newRow("identity twice") << QByteArray("identity, identity") << true;
        QTest::newRow("gzip") << QByteArray("gzip") << false;
        QTest::newRow("x-gzip") << QByteArray("x-gzip") << false;
        QTest::newRow("deflate") << QByteArray("deflate") << false;
        QTest::newRow("br") << QByteArray("br") << false;
        QTest::newRow("gzip after identity") << QByteArray("identity, gzip") << false;
        QTest::newRow("GZIP") << QByteArray("GZIP") << false;
    }
    void encoding()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, identity);
        QCOMPARE(isIdentityEncoding(header), identity);
    }

    void mediaType_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("text");
        // Only the type before any parameters decides, and it must be text/ something, case and
        // leading spaces aside. An absent header is not text, nor is a type that names text after
        // the slash or inside a parameter.
        QTest::newRow("absent") << QByteArray() << false;
        QTest::newRow("octet stream") << QByteArray("application/octet-stream") << false;
        QTest::newRow("html") << QByteArray("text/html") << true;
        QTest::newRow("html with charset") << QByteArray("text/html; charset=utf-8") << true;
        QTest::newRow("plain, other case") << QByteArray(" Text/Plain") << true;
        QTest::newRow("xml text") << QByteArray("text/xml;charset=utf-8") << true;
        QTest::newRow("a type naming text elsewhere") << QByteArray("application/x-text") << false;
        QTest::newRow("parameter naming text")
            << QByteArray("application/octet-stream; x=text/html") << false;
    }
    void mediaType()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, text);
        QCOMPARE(isTextMediaType(header), text);
    }

    void markup_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("markup");
        // Leading white space and a UTF-8 byte-order mark are skipped first. The < must then open
        // something more, as the html, doctype and xml rows do, so a lone < or a < followed by a
        // zero byte fails.
        QTest::newRow("html") << QByteArray("<html>") << true;
        QTest::newRow("doctype") << QByteArray("<!DOCTYPE html>") << true;
        QTest::newRow("xml") << QByteArray("<?xml version=\"1.0\"?>") << true;
        QTest::newRow("white space first") << QByteArray("\r\n  <html>") << true;
        QTest::newRow("byte-order mark first") << QByteArray("\xEF\xBB\xBF<html>") << true;
        QTest::newRow("a lone <") << QByteArray("<") << false;
        QTest::newRow("binary starting with 0x3C") << QByteArray("\x3C\x00\x10\x20", 4) << false;
        QTest::newRow("empty") << QByteArray() << false;
        // Binary openings such as these, an empty body, and markup that appears only after the
        // first byte are not counted as markup.
        QTest::newRow("gzip magic") << QByteArray("\x1f\x8b\x08", 3) << false;
        QTest::newRow("zero bytes") << QByteArray(4, '\0') << false;
        QTest::newRow("erased flash") << QByteArray(4, char(0xFF)) << false;
        QTest::newRow("markup later") << QByteArray("x<html>") << false;
    }
    void markup()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, markup);
        QCOMPARE(startsLikeMarkup(body), markup);
    }
};

ZEGARNIK_TEST(TestResponseChecks);
#include "tst_response_checks.moc"
