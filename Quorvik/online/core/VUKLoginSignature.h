#pragma once

#include "VUKURLCredential.h"

#include <QByteArray>

class VUKUserDefaults;

// What is kept to recognise the last permanent credential when the service
// cannot be reached, in the preferences under "LastLoginSignature": a slow,
// salted derivation of the user name and password (scrypt, N = 2^15, r = 8,
// p = 1, a 16-byte random salt, 32 bytes out, over the user name's length as
// 4 bytes big-endian, the user name and the password in UTF-8), written as
// "scrypt$<log2 N>$<r>$<p>$<salt>$<key>" with the salt and key in base64, so
// that a copied preferences file does not let the password be guessed at the
// speed of a plain hash. Each signature has a salt of its own.
//
// Earlier signatures were an unsalted SHA-256 of the UTF-8 user name followed
// by the password (32 raw bytes); such a signature still matches, and
// needsReplacing() tells the caller to store a new one in its place.
namespace VUKLoginSignature {

// A new signature; empty for a credential without a password or when no
// random salt could be had.
QByteArray of(const VUKURLCredential &credential);

// Whether the credential is the one `stored` was made from (the key compared
// in constant time); false for an empty or unreadable stored value or a
// credential without a password.
bool matches(const VUKURLCredential &credential, const QByteArray &stored);

// Whether `stored` is of the earlier, unsalted form.
bool needsReplacing(const QByteArray &stored);

// Writes `signature` (empty: removes it) into `preferences` and to disk,
// making the preferences file owner-only before the signature is in it: the
// settings replace the file through a temporary file that takes over the
// permissions of the file it replaces, so the file is never readable by
// others while it holds a signature.
void store(VUKUserDefaults &preferences, const QByteArray &signature);

} // namespace VUKLoginSignature
