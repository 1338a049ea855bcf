#pragma once
// CSV fields that carry what users typed (employee names and identifiers):
// such text must neither split a row into more columns nor be run by a
// spreadsheet as a formula, which would let a name execute commands on the
// machine of whoever opens the file.

#include "reports/report_builder.h"

#include <QStringView>
#include <initializer_list>

// Appends the pieces as one CSV field, judged as a whole. A field whose first
// character other than white space is "=", "+", "-" or "@" gets an apostrophe
// in front; a field holding a comma, a quotation mark or a line break is
// enclosed in quotation marks, inner ones doubled (RFC 4180). A field needing
// neither is appended as it is.
void appendCsvField(ReportBuilder &builder, std::initializer_list<QStringView> pieces);
