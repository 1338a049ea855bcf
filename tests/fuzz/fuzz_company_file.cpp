// company.txt as the program loads it: six texts that fit their slots, and a
// company saved in lines the reader takes whole loads back the same.

#include "fuzz_support.h"
#include "store/data_files.h"

namespace {

QList<const QString *> fields(const CompanyInfo &c)
{
    return { &c.name, &c.street, &c.postcode, &c.town, &c.extra1, &c.extra2 };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray contents(reinterpret_cast<const char *>(data), qsizetype(size));
    const CompanyInfo company = parseCompanyFile(contents);
    for (const QString *field : fields(company))
        FUZZ_CHECK(field->size() <= TextSlotLength);

    const QByteArray saved = formatCompanyFile(company);
    const CompanyInfo reloaded = parseCompanyFile(saved);
    bool linesWhole = true;
    for (const QByteArray &line : saved.split('\n'))
        linesWhole = linesWhole && line.size() <= 127;
    if (linesWhole) {
        const QList<const QString *> before = fields(company);
        const QList<const QString *> after = fields(reloaded);
        for (qsizetype i = 0; i < before.size(); ++i)
            FUZZ_CHECK(*before[i] == *after[i]);
    }
    return 0;
}
