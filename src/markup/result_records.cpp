/*
 * Builds result records by loading resultText into a temporary MarkupDocument, adding or finding
 * one element, setting its attributes, and writing the whole text back. The two helpers turn
 * option bits into attribute names, testing the bits in a fixed order.
 */
#include "markup/result_records.h"

#include "markup/markup_document.h"

namespace tovrelo {
namespace {

std::u16string_view ValueAttributeName(unsigned options) {
    if (options & kRecordValueAsType) {
        return u"type";
    }
    if (options & kRecordValueAsEncoding) {
        return u"encoding";
    }
    if (options & kRecordValueAsMsg) {
        return u"msg";
    }
    return u"tagname";
}

std::u16string_view NumberAttributeName(unsigned options) {
    if (options & kRecordNumberAsN) {
        return u"n";
    }
    if (options & kRecordNumberAsCount) {
        return u"count";
    }
    if (options & kRecordNumberAsLength) {
        return u"length";
    }
    return u"offset";
}

}  // namespace

// Records are written with the document's own editing operations on a
// temporary document, so they are escaped and laid out like any element.
void AddResultRecord(std::u16string& resultText, std::u16string_view recordName,
                     std::optional<std::u16string_view> value, unsigned options, long long number1,
                     long long number2) {
    // The limit is checked before anything is added, so one record can carry the text past
    // kResultTextLimit. For example, at 990 units a record is still added, and only later calls
    // are dropped.
    if (resultText.size() >= kResultTextLimit) {
        return;
    }
    MarkupDocument records(resultText);
    if (options & kRecordUpdateExisting) {
        // With kRecordUpdateExisting and no record of that name, the function returns and
        // resultText is left as it was.
        if (!records.FindElement(recordName)) {
            return;
        }
    } else {
        records.AddElement(recordName, {}, kAddNoLineBreaks);
    }
    if (value) {
        records.SetAttribute(ValueAttributeName(options), *value);
    }
    // If any of the three number bits is set, number1 is written even when it is -1, giving for
    // example count="-1". Without those bits, -1 leaves "offset" out.
    const bool namedNumber =
        (options & (kRecordNumberAsN | kRecordNumberAsCount | kRecordNumberAsLength)) != 0;
    if (namedNumber || number1 != -1) {
        records.SetAttribute(NumberAttributeName(options), number1);
    }
    if (number2 != -1) {
        records.SetAttribute(u"offset2", number2);
    }
    // Every edit was made on records, so resultText changes only here. The early returns above
    // leave it untouched.
    resultText = records.GetDocumentText();
}

}  // namespace tovrelo
