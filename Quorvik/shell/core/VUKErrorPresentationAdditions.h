#pragma once

#include <QString>

class VUKBundle;
class VUKError;

// Errors made presentable from a strings table: the texts of an error are
// looked up under "<domain>:(0x<code>).description" and ".suggestion", the
// code written as eight lower-case hexadecimal digits of its low 32 bits.
namespace VUKErrorPresentationAdditions {

// The key prefix of `error`: "VUKApplicationErrorDomain:(0x636c6769)".
QString keyPrefix(const VUKError &error);

// A new error with `error`'s domain and code, the table's description and
// recovery suggestion, and `error`'s own underlying error (not `error`);
// `error` itself when either text is empty. A missing entry reads as its key.
VUKError presentationError(const VUKBundle &bundle, const VUKError &error, const QString &table);

} // namespace VUKErrorPresentationAdditions
