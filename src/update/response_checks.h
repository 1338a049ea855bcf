#pragma once
// What a server's answer must be before its body may become one of the
// update's files, beyond its status and length: the bytes as the server holds
// them, and for the recorder's binaries no page of text in their place (a
// host or portal that answers every path with the same HTML page and 200).

#include <QByteArrayView>

// True for a Content-Encoding that leaves the bytes as they are: none (an
// empty value) or "identity", in any case, alone or in a list.
bool isIdentityEncoding(QByteArrayView contentEncoding);

// True for a Content-Type of any text/ media type, parameters or not.
bool isTextMediaType(QByteArrayView contentType);

// True for a body that opens with a tag ("<" and a letter, "!", "?" or "/"),
// after any byte-order mark and white space, as every HTML or XML page does.
// A lone "<" is not enough: a binary may well start with the byte 0x3C.
bool startsLikeMarkup(QByteArrayView body);
