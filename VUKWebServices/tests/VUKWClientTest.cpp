/*
 * Runs the facades against a local test service and turns the requests it captured back into
 * operation names and field lists. SetUp starts the service first, because both facades are built
 * from its addresses. A test then scripts the answers, makes its calls and reads back the request
 * bodies through readRequest and readElement. The service's list of violations is checked before
 * it is cleared or the service goes away, unless the test expects some.
 */
#include "VUKWClientTest.h"

#include <QJsonArray>
#include <QXmlStreamReader>

namespace {

constexpr auto kSoapEnvelopeNamespace = "http://www.w3.org/2003/05/soap-envelope";

// Reads the element whose start the reader just read, up to its end: an
// element without child elements is one field (its path and text), one with
// children is its children's fields, under its path.
void readElement(QXmlStreamReader &xml, const QString &path, QList<std::pair<QString, QString>> &fields)
{
    QString text;
    bool hasChildren = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Characters) {
            text += xml.text();
        } else if (token == QXmlStreamReader::StartElement) {
            hasChildren = true;
            readElement(xml, path + QLatin1Char('/') + xml.name().toString(), fields);
        } else if (token == QXmlStreamReader::EndElement) {
            // Each child's end was consumed by the recursive call, so the end met here is this
            // element's own.
            break;
        }
    }
    // Text between child elements is collected too but dropped here, so indentation never becomes
    // a field.
    if (!hasChildren)
        fields.append({path, text});
}

// The operation element of a SOAP request body and its child elements' texts.
VUKWClientTest::SentRequest readRequest(const QString &body)
{
    VUKWClientTest::SentRequest request;
    QXmlStreamReader xml(body);
    bool inBody = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!inBody) {
            // Both namespace and name must match. A SOAP 1.1 envelope has another namespace, so
            // its request would come out empty.
            inBody = xml.namespaceUri() == QLatin1String(kSoapEnvelopeNamespace) && xml.name() == QLatin1String("Body");
            continue;
        }
        request.operation = xml.name().toString();
        while (xml.readNextStartElement())
            readElement(xml, xml.name().toString(), request.fields);
        break;
    }
    return request;
}

} // namespace

void VUKWClientTest::SetUp()
{
    QString error;
    service = VUKTestService::start(&error);
    // A failure here skips the test body but not TearDown, which therefore checks `service` before
    // using it.
    ASSERT_TRUE(service) << error.toStdString();
    facade = std::make_unique<VUKWOstrelWebServiceImpl>(QUrl(service->keyingServiceUrl()));
    facade->setUserName(kUser, kToken);
    statistics = std::make_unique<VUKWOstrelStatsWebServiceImpl>(QUrl(service->statisticsServiceUrl()));
}

void VUKWClientTest::TearDown()
{
    if (service && !m_violationsExpected) {
        EXPECT_EQ(service->violations(), QStringList()) << "the test service found faults in our requests";
    }
    // The facades go first, so that the service outlives its clients.
    facade.reset();
    statistics.reset();
    service.reset();
}

void VUKWClientTest::script(const char *operation, const QString &behaviour, QJsonObject parameters)
{
    parameters.insert("behaviour", behaviour);
    parameters.insert("operation", operation);
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(service->script(parameters)) << operation;
}

void VUKWClientTest::answer(const char *operation, const QString &content)
{
    script(operation, QStringLiteral("result"), QJsonObject{{"content", content}});
}

QList<VUKWClientTest::SentRequest> VUKWClientTest::sentRequests()
{
    QList<SentRequest> requests;
    for (const QJsonValue &request : service->requests())
        requests.append(readRequest(request.toObject().value("body").toString()));
    return requests;
}

void VUKWClientTest::resetService()
{
    if (!m_violationsExpected) {
        EXPECT_EQ(service->violations(), QStringList()) << "the test service found faults in our requests";
    }
    service->reset();
}
