#pragma once
// The integer conversion of the run-time library, as the settings rely on it: leading
// spaces, one sign, then decimal digits within the signed 32-bit range, or after a "$",
// "x", "X" or "0x" marker hexadecimal digits whose value fits in 32 bits (taken as a signed
// 32-bit value, negated after a "-"). Nothing may follow the digits.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace platform {

// Nothing when the text is not an integer of that form.
std::optional<qint32> tryParseInteger(const QString &text);

// Raises an Error "'<text>' is not a valid integer value".
qint32 parseInteger(const QString &text);

// Signed decimal: "-" for negative values, no leading zeros.
QString integerText(qint32 value);

} // namespace platform
