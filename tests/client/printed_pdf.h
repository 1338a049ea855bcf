#pragma once
// A printout as poppler's tools read it: each page's size, its words with
// their boxes (pdftotext -bbox-layout) and its picture (pdftoppm), and the
// checks a printed report must pass: the number under each page, the words
// it must hold, and no ruled line through any word.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

struct PdfWord {
    QString text;
    QRectF box; // in points, from the page's top left
};

struct PdfPage {
    QSizeF size; // in points
    // The words of each text line, left to right, as pdftotext groups them.
    QList<QList<PdfWord>> lines;
    QImage picture; // grey, at PrintedPdf::PictureDpi
};

// How much of the text survived the way to the PDF. The PostScript of a
// print queue keeps the glyphs of Polish letters but not what they stand
// for, so there phrases are compared by their ASCII letters alone.
enum class PdfText { Exact, AsciiOnly };

class PrintedPdf {
public:
    static constexpr int PictureDpi = 150;

    // Reads the file with pdfinfo, pdftotext and pdftoppm; the pictures are
    // drawn in scratchFolder and removed from it again.
    PrintedPdf(const QString &path, const QString &scratchFolder, PdfText text = PdfText::Exact);

    // What could not be read, or empty.
    const QString &error() const { return m_error; }
    const QList<PdfPage> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }

    // Every failure below is a text naming the page, the word and the place;
    // empty when the check passes.

    // Each page has the given size in points (within a point).
    QString checkPageSize(const QSizeF &points) const;
    // Page i carries numbers[i] + "." centred on the page, below every
    // other word.
    QString checkPageNumbers(const QList<int> &numbers) const;
    // Each phrase (words with single spaces) stands on one text line of
    // some page.
    QString checkPhrases(const QStringList &phrases) const;
    // The phrase stands on no line of any page.
    QString checkAbsent(const QString &phrase) const;
    // No vertical rule crosses the inside of a word box and no horizontal
    // rule runs through the middle band of one.
    QString checkRulesClearOfWords() const;

private:
    bool lineHolds(const QList<PdfWord> &line, const QString &phrase) const;
    bool readSizes(const QString &path);
    bool readWords(const QString &path);
    bool readPictures(const QString &path, const QString &scratchFolder);

    PdfText m_text;
    QString m_error;
    QList<PdfPage> m_pages;
};
