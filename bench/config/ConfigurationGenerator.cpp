/*
 * Builds one synthetic XML project configuration in memory, its size set by the three constructor
 * counts. document() walks the form types, then the two sections of each, and calls appendRow()
 * for the rows, all appending to a single byte array. Ids of tables, rows and properties come from
 * one shared counter, which document() resets, so repeated calls on the same object give identical
 * bytes. Because const methods advance that counter, one object must not be used from two threads
 * at once.
 */
#include "ConfigurationGenerator.h"

#include <QByteArrayList>

#include <iterator>

namespace {

// The properties of a row: name and values (name=value pairs; none for a
// flag that is present without values).
struct PropertyTemplate {
    const char *name;
    const char *values;
};

// The strings go into the XML unescaped, so a value may not contain double quotes, ampersands or
// angle brackets, nor a semicolon, which separates the pairs.
constexpr PropertyTemplate kProperties[] = {
    {"dataType", "dataType=string"},
    {"picklist", "dictionary=surnames;multiword=true;dropdownlist=false"},
    {"maxLength", "maxLength=40"},
    {"maxItems", "maxItems=12"},
    {"maxMruWords", "maxMruWords=8"},
    {"useMru", nullptr},
    {"useQuickKeys", nullptr},
    {"noSpacesMode", "noSpacesMode=false"},
    {"validation", "minLength=1;maxLength=40;pattern=[A-Z][a-z]*"},
    {"casing", "casing=UPPER"},
};

} // namespace

ConfigurationGenerator::ConfigurationGenerator(int formTypes, int rowsPerSection, int propertiesPerRow)
    : m_formTypes(formTypes), m_rowsPerSection(rowsPerSection), m_propertiesPerRow(propertiesPerRow)
{
}

QString ConfigurationGenerator::formTypeName(int index)
{
    // The index is padded to at least two digits: 0 gives Form00, 7 gives Form07 and 100 gives
    // Form100. document() repeats Form00 as a literal for the default document type, so the two
    // must stay in step.
    return QStringLiteral("Form%1").arg(index, 2, 10, QLatin1Char('0'));
}

QByteArray ConfigurationGenerator::document() const
{
    m_nextId = 1;
    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<ProjectConfiguration xmlns=\"http://localhost/OstrelWebService/ProjectConfiguration\">\n"
           "<Batch passedAuditPercent=\"90\" failedAuditPercent=\"10\" defaultDocumentType=\"Form00\"/>\n";
    for (int form = 0; form < m_formTypes; ++form) {
        const QByteArray name = formTypeName(form).toUtf8();
        out += "<DocumentType documentTypeId=\"" + QByteArray::number(form + 1) + "\" name=\"" + name
            + "\" displayName=\"" + name + "\" isSimpleForm=\"false\">\n";
        out += "<ReferencePoints documentTypeName=\"" + name
            + "\" refImageWidth=\"1700.000000\" refImageHeight=\"2200.000000\"/>\n";
        for (const char *section : {"single", "table"}) {
            out += "<ConfigTable configTableId=\"" + QByteArray::number(m_nextId++) + "\" type=\"" + section + "\">\n";
            const char *rowType = qstrcmp(section, "single") == 0 ? "line" : "column";
            // Rows are stored in reverse order, so sorting has work to do.
            for (int order = m_rowsPerSection - 1; order >= 0; --order)
                appendRow(out, order, rowType);
            out += "</ConfigTable>\n";
        }
        out += "</DocumentType>\n";
    }
    out += "<ProjectInfo projectID=\"P1\" projectName=\"Benchmark\"/>\n"
           "<ConfigInfo version=\"1\" documentLanguage=\"EN\"/>\n"
           "</ProjectConfiguration>\n";
    return out;
}

void ConfigurationGenerator::appendRow(QByteArray &out, int order, const char *type) const
{
    // Each row uses two ids, key before oid. The first table of a document has id 1, so its first
    // row gets key 2 and oid 3, and the ids of its properties start at 4.
    const QByteArray rowKey = QByteArray::number(m_nextId++);
    out += "<ConfigRow oid=\"" + QByteArray::number(m_nextId++) + "\" configRowId=\"" + rowKey + "\" order=\""
        + QByteArray::number(order) + "\" type=\"" + type + "\" headerText=\"Field " + QByteArray::number(order)
        + "\" audit=\"false\">\n<ToolTip>Tip</ToolTip><ContextHelp>Help text</ContextHelp>\n";
    for (int index = 0; index < m_propertiesPerRow; ++index) {
        // The index wraps after the ten templates, so an eleventh property repeats dataType under
        // a new id.
        const PropertyTemplate &property = kProperties[index % std::size(kProperties)];
        out += "<Property propertyId=\"" + QByteArray::number(m_nextId++) + "\" name=\"" + property.name + "\">";
        if (property.values) {
            for (const QByteArray &pair : QByteArray(property.values).split(';')) {
                // Splits at the first equals sign: minLength=1 becomes name minLength and value 1.
                const qsizetype equals = pair.indexOf('=');
                out += "<Value name=\"" + pair.left(equals) + "\" value=\"" + pair.mid(equals + 1) + "\"/>";
            }
        }
        out += "</Property>\n";
    }
    out += "<RectangleSize x=\"" + QByteArray::number(order * 10)
        + "\" y=\"100\" width=\"80\" height=\"20\"/>\n"
          "<HelpLink URL=\"https://help.example/"
        + rowKey + "\"/>\n</ConfigRow>\n";
}
