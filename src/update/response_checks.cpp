/*
 * Three byte-level tests on a server's answer, run on views alone: the encoding header is split on
 * commas, the type header is cut at its first semicolon, and the body is looked at after any UTF-8
 * byte-order mark and white space.
 */
#include "update/response_checks.h"

#include <QByteArray>
#include <QList>
#include <cctype>

bool isIdentityEncoding(QByteArrayView contentEncoding)
{
    const QList<QByteArray> codings = contentEncoding.toByteArray().split(',');
    for (const QByteArray &coding : codings) {
        const QByteArray name = coding.trimmed().toLower();
        // Empty items are skipped, so "identity, ," still counts as identity, while any other name
        // such as "gzip" makes the whole header fail.
        if (!name.isEmpty() && name != "identity")
            return false;
    }
    return true;
}

bool isTextMediaType(QByteArrayView contentType)
{
    const qsizetype parameters = contentType.indexOf(';');
    const QByteArray type = contentType.first(parameters < 0 ? contentType.size() : parameters).toByteArray();
    return type.trimmed().toLower().startsWith("text/");
}

bool startsLikeMarkup(QByteArrayView body)
{
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    body = body.trimmed();
    if (body.size() < 2 || body[0] != '<')
        return false;
    const char next = body[1];
    return std::isalpha(static_cast<unsigned char>(next)) || next == '!' || next == '?' || next == '/';
}
