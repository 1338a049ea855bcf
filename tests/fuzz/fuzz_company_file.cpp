// company.txt as the program loads it: six texts no longer than a save can
// write back (125 bytes, "$" and the line end making the 127 the reader
// takes), loaded again the same after that save.
//
// A file that is not copied aside at load loses nothing at the save: every
// line of it is a company line, and each comes back as it was written. All
// that may differ is what the format does not hold: text after a line's "$",
// blank lines after the last text, the line ends. What a copied-aside file
// held beyond that (a line cut by the read limit, such as 126 characters and
// their "$", loaded cut to 125; a line without "$"; lines after a blank one; a
// seventh line) is in its copy, not in the saved file.

#include "fuzz_support.h"
#include "store/data_files.h"
#include "store/employee_edits.h"
#include "store/kept_files.h"
#include "store/text_codec.h"

namespace {

QStringList fields(const CompanyInfo &c)
{
    return { c.name, c.street, c.postcode, c.town, c.extra1, c.extra2 };
}

// The texts before "$" of a file's lines as they are written, each line
// ended by its LF or by the end of the file; a blank line holds nothing, and
// nothing after the last text counts.
QStringList writtenTexts(const QByteArray &contents)
{
    QStringList texts;
    QByteArray text = contents;
    text.replace("\r\n", "\n");
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype dollar = line.indexOf('$');
        texts.append(
            line.trimmed().isEmpty() ? QString() : fromWindows1250(dollar < 0 ? line : line.first(dollar)));
    }
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray contents(reinterpret_cast<const char *>(data), qsizetype(size));
    const CompanyInfo company = parseCompanyFile(contents);
    const QStringList loaded = fields(company);
    for (const QString &field : loaded)
        FUZZ_CHECK(field.size() <= MaxCompanyLineLength);

    const QByteArray saved = formatCompanyFile(company);
    FUZZ_CHECK(fields(parseCompanyFile(saved)) == loaded);

    if (companyFileLoss(contents).isEmpty()) {
        QStringList written = writtenTexts(contents);
        FUZZ_CHECK(written.size() <= 6);
        while (written.size() < 6)
            written.append(QString());
        FUZZ_CHECK(written == loaded);
    }
    return 0;
}
