#pragma once

#include <QVariant>

// How tab identifiers compare. An identifier is a text or an object pointer
// held in a QVariant: two texts are equal when their characters are, whatever
// their origin (a literal or one built at run time); anything else is equal
// only to a value of the same type that compares equal (an object to itself).
namespace TabViewIdentifier {

bool isEqualToIdentifier(const QVariant &identifier, const QVariant &other);

} // namespace TabViewIdentifier
