// A report template file ("Templates/<name>.rtm") as read from disk: any bytes either parse
// or are refused with a ReportError; a template that parses is written and read back whole.
#include "fuzz/fuzztarget.h"
#include "shell/report/reporterror.h"
#include "shell/report/templatefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReportTemplate parsed;
    try {
        parsed = TemplateFile::parse(fuzz::bytes(data, size));
    } catch (const ReportError&) {
        return 0;
    }
    const QByteArray written = TemplateFile::toJson(parsed);
    try {
        fuzz::require(TemplateFile::toJson(TemplateFile::parse(written)) == written, "a written template reads back as written");
    } catch (const ReportError&) {
        fuzz::require(false, "a written template reads back");
    }
    return 0;
}
