#pragma once

class QIODevice;
class VUKDDataContext;

// Writes a whole context as one object-store document (the format is
// described on VUKDDataContext): the records of each root manager in
// insertion order, each with its Attribute and Element columns in the order of
// the table's columns, then its nested children in the order of the table's
// child navigations. Indented by two spaces per level; elements without
// content in the short form.
//
// An Attribute column whose value could make its record's start tag longer
// than the reader takes (some ten megabytes) is written as the column's child
// element instead, which the reader takes for a column of either kind: a
// record the reader accepted can always be written again.
//
// Text is escaped so that it reads back exactly: besides <, & and >, quotes,
// tabs and line breaks in attribute values and carriage returns everywhere are
// written as character references. Characters that XML 1.0 does not allow at
// all (control characters other than tab and line breaks, U+FFFE, U+FFFF,
// unpaired surrogates) are left out, since a document holding one could not be
// read back at all.
class VUKDDocumentWriter {
public:
    explicit VUKDDocumentWriter(const VUKDDataContext &context);

    // False when the device fails, or when the schema has no root element
    // name or names a table or column that cannot be an XML name.
    bool write(QIODevice &device);

private:
    const VUKDDataContext &m_context;
};
