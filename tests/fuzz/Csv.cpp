#include "runtime/formats/Csv.h"
#include "runtime/Error.h"

// Sheets of data come with the content: every row is read by every header, as text and as a number.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        CsvReader sheet(std::string(reinterpret_cast<const char*>(data), size));
        const std::vector<std::string> headers = sheet.Headers();
        while (sheet.Next()) {
            if (sheet.Line() < 1 || sheet.Line() > int(size) + 1)
                __builtin_trap();
            for (const std::string& header : headers) {
                sheet.Text(header);
                try {
                    sheet.Integer(header);
                } catch (const FormatError&) {
                }
            }
            sheet.Text("no such column");
        }
    } catch (const Error&) {
    }
    return 0;
}
