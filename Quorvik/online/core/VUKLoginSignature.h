#pragma once

#include "VUKURLCredential.h"

#include <QByteArray>

// The digest kept to recognise the last permanent credential when the service
// cannot be reached: SHA-256 of the UTF-8 bytes of the user name immediately
// followed by the password. It is kept in the preferences under
// "LastLoginSignature"; the preferences file holding it is owner-only.
namespace VUKLoginSignature {

// The 32-byte digest; empty for a credential without a password.
QByteArray of(const VUKURLCredential &credential);

// Whether the credential's digest equals the stored one, compared in constant
// time; false for an empty stored value or a credential without a password.
bool matches(const VUKURLCredential &credential, const QByteArray &stored);

} // namespace VUKLoginSignature
