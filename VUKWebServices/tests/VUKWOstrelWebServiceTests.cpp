// The keying facade as a whole against the local test service: its error
// domain and codes, the credential, the fault and HTTP status mapping, the
// calls it refuses to send, timeouts, the built-in address, and calls from
// several threads at once.
#include "VUKSoapEnvironment.h"
#include "VUKSoapOptions.h"
#include "VUKSoapStub.h"
#include "VUKWClientTest.h"
#include "VUKWCocoaError.h"
#include "VUKWOstrelWebServiceStubCreation.h"
#include "VUKWServiceContext.h"
#include "VUKWTransportFailure.h"
#include "VUKWURLErrorDomain.h"
#include "VUKWebServicesError.h"
#include "axis2_stub_OstrelWebService.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

// Both checks are non-fatal, so a mismatch in the domain still lets the code be compared, and the
// code is printed as its four characters. A failure is reported at these lines rather than at the
// caller's, which is why the table-driven tests below add a trace naming the row.
void expectServiceError(const VUKError &error, std::int64_t code)
{
    EXPECT_EQ(error.domain(), VUKWebServicesErrorDomain);
    EXPECT_EQ(error.code(), code) << VUKFourCharCodeString(static_cast<std::int32_t>(error.code())).toStdString();
}

TEST(VUKWebServicesErrorTest, CodesAreTheirFourCharactersPackedBigEndian)
{
    // Each row states a constant three ways, so neither the number nor the text can change alone.
    // For "breq" the bytes are 0x62, 0x72, 0x65 and 0x71; with the first character in the highest
    // byte they make 0x62726571.
    const struct {
        std::int64_t constant;
        const char *characters;
        std::int64_t value;
    } codes[] = {
        {VUKWebServicesErrorBadRequest, "breq", 0x62726571},
        {VUKWebServicesErrorNoSuchDataTransport, "!dtr", 0x21647472},
        {VUKWebServicesErrorUnknown, "????", 0x3F3F3F3F},
        {VUKWebServicesErrorUnauthorized, "!aut", 0x21617574},
        {VUKWebServicesErrorCannotDownloadBatch, "bc!d", 0x62632164},
        {VUKWebServicesErrorBatchDailyQuotaExceeded, "bcdq", 0x62636471},
        {VUKWebServicesErrorCannotUploadBatchData, "bc!u", 0x62632175},
        {VUKWebServicesErrorCannotUploadBatchStats, "bs!u", 0x62732175},
        {VUKWebServicesErrorCannotRejectBatch, "bc!r", 0x62632172},
    };
    for (const auto &code : codes) {
        EXPECT_EQ(code.constant, code.value) << code.characters;
        // The text function takes 32 bits while the constants are 64 bits wide. Every first
        // character here is below 0x80, so the values stay positive and nothing is lost in the
        // cast.
        EXPECT_EQ(VUKFourCharCodeString(static_cast<std::int32_t>(code.constant)), code.characters);
    }
    // The domain is pinned as text too, because errors are matched by it: renaming the constant's
    // value would break whoever compares the domain by its string.
    EXPECT_EQ(VUKWebServicesErrorDomain, "VUKWebServicesErrorDomain");
}

TEST(VUKWOstrelWebServiceFactoryTest, MakesTheLibrarysFacadeForTheAddress)
{
    const QUrl address("https://keying.example.org/ostrelwebservice/ostrelwebservice.asmx");
    const std::unique_ptr<VUKWOstrelWebService> service = VUKWOstrelWebService::newServiceWithURL(address);
    // The cast gives null both for a null service and for another implementation, so this one
    // fatal check covers the two cases before the pointer is used below.
    ASSERT_TRUE(dynamic_cast<VUKWOstrelWebServiceImpl *>(service.get()));
    EXPECT_EQ(service->serviceURL(), address);
    EXPECT_TRUE(service->userName().isNull());
}

TEST(VUKWOstrelWebServiceFactoryTest, TheInterfaceAloneCannotFetchASet)
{
    VUKWOstrelWebServiceImpl service(QUrl("https://keying.example.org/"));
    VUKError error;
    // The qualified name switches off virtual dispatch, so the interface's own body runs although
    // the object is the full implementation. A plain call would reach the override and not test
    // the default at all.
    EXPECT_FALSE(service.VUKWOstrelWebService::batchForProjectId("P100", 0, &error));
    EXPECT_TRUE(error.is(kVUKWCocoaErrorDomain, VUKWCocoaErrorFeatureUnsupported));
}

TEST(VUKWOstrelWebServiceFactoryTest, SigningOutWithEitherTextMissingLeavesNoCredential)
{
    VUKWOstrelWebServiceImpl service(QUrl("https://keying.example.org/"));
    // A credential is set first, so the checks that follow show it being removed rather than never
    // having existed.
    service.setUserName("tester", "token");
    EXPECT_EQ(service.userName(), "tester");
    service.setUserName("tester", QString());
    EXPECT_TRUE(service.userName().isNull());
    EXPECT_FALSE(service.credential());
    // The literal makes an empty but non-null text, while QString() above is null. Only null
    // counts as missing, so a check with isEmpty() in the facade would fail here.
    service.setUserName("tester", "");
    EXPECT_EQ(service.userName(), "tester") << "an empty password is a password";
    service.setUserName(QString(), QString());
    EXPECT_FALSE(service.credential());
}

// Where a stub of the facade goes: its address, or the built-in one when the
// address names no host.
TEST(VUKWOstrelWebServiceFactoryTest, AnAddressWithoutAHostUsesTheBuiltInEndpoint)
{
    const std::unique_ptr<VUKWServiceContext> context = VUKWServiceContext::serviceContextWithFrameworkPath("/opt/q");
    ASSERT_TRUE(context);
    const std::unique_ptr<VUKSoapEnvironment> env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    // The first four addresses lack a host in different ways: empty, relative, and an https and a
    // file address with nothing between the slashes and the path. The last one has a host and must
    // come through with its path unchanged, so replacing only part of an address would also be
    // noticed.
    const struct {
        const char *address;
        const char *endpoint;
    } cases[] = {
        {"", axis2_stub_get_endpoint_uri_of_OstrelWebService()},
        {"ostrelwebservice.asmx", axis2_stub_get_endpoint_uri_of_OstrelWebService()},
        {"https:///ostrelwebservice.asmx", axis2_stub_get_endpoint_uri_of_OstrelWebService()},
        {"file:///tmp/ostrelwebservice.asmx", axis2_stub_get_endpoint_uri_of_OstrelWebService()},
        {"https://staging.example.org/ws/Ostrel", "https://staging.example.org/ws/Ostrel"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.address);
        VUKWOstrelWebServiceImpl service{QUrl(row.address)};
        const VUKWOstrelWebServiceStubCreation stubCreation(*context, nullptr, service);
        const VUKWStub stub = service.createStubWithEnvironment(*env, "/opt/q/Versions/Current/axis2", stubCreation);
        // The chain is tested link by link and stops at the first null, so the address is read
        // only when the stub, its options and its target all exist.
        ASSERT_TRUE(stub && stub->options() && stub->options()->to());
        EXPECT_EQ(stub->options()->to()->address(), row.endpoint);
    }
}

using VUKWOstrelWebServiceTest = VUKWClientTest;

TEST_F(VUKWOstrelWebServiceTest, ACallWithoutCredentialSendsNothingAndFails)
{
    // Two null texts take the credential away, so the calls below have nothing to identify
    // themselves with.
    facade->setUserName(QString(), QString());
    // One error object serves all three calls. The expected codes alternate between Unknown,
    // CannotDownloadBatch and Unknown, so a call that left the previous error in place would be
    // caught.
    VUKError error;
    EXPECT_TRUE(facade->userGuidWithError(&error).isNull());
    expectServiceError(error, VUKWebServicesErrorUnknown);
    EXPECT_TRUE(error.userInfo().isEmpty());
    EXPECT_FALSE(facade->batchForProjectId("P100", 0, &error));
    expectServiceError(error, VUKWebServicesErrorCannotDownloadBatch);
    EXPECT_FALSE(facade->logQVVersionForBatchId(1, "2.0", &error)) << "nothing sent is no success";
    expectServiceError(error, VUKWebServicesErrorUnknown);
    // Failing is not enough: this shows the refusal came before the network, since the test
    // service records what reaches it.
    EXPECT_TRUE(service->requests().isEmpty());
}

TEST_F(VUKWOstrelWebServiceTest, ACallToAPlainHttpAddressElsewhereSendsNothing)
{
    VUKWOstrelWebServiceImpl insecure(QUrl("http://keying.example.org/ostrelwebservice/ostrelwebservice.asmx"));
    // With a user and token set, a missing credential cannot be the cause of the failure; what
    // differs from a usable service is the address.
    insecure.setUserName(kUser, kToken);
    VUKError error;
    EXPECT_FALSE(insecure.isTCAcceptedWithError(&error));
    expectServiceError(error, VUKWebServicesErrorUnknown);
}

TEST_F(VUKWOstrelWebServiceTest, AFaultsReasonBecomesTheFailureReason)
{
    // The scripted answer applies to the named operation. This first fault gives only a reason,
    // the second also sets a status and a fault code, and both must end as Unknown with their own
    // reason.
    script("GetConfigVersion", "fault", {{"reason", "Database offline"}});
    VUKError error;
    EXPECT_TRUE(facade->configVersion("P100", &error).isNull());
    expectServiceError(error, VUKWebServicesErrorUnknown);
    EXPECT_EQ(error.localizedFailureReason(), "Database offline");

    script("GetMaxBatchesAllowed", "fault", {{"reason", "No such user"}, {"status", 400}, {"code", "Sender"}});
    // The result type has no null, so failure is reported as 0 and only the error tells it from a
    // real allowance of nothing. The reused error must now hold the second reason, not "Database
    // offline".
    EXPECT_EQ(facade->maxBatchesAllowedWithError(&error), 0);
    expectServiceError(error, VUKWebServicesErrorUnknown);
    EXPECT_EQ(error.localizedFailureReason(), "No such user");
}

TEST_F(VUKWOstrelWebServiceTest, AFaultWithoutReasonTextCarriesTheFaultItself)
{
    // A JSON null leaves the fault without reason text. The failure reason then falls back to the
    // fault as markup, which is recognised below by its element name and its code.
    script("GetCountryCode", "fault", {{"reason", QJsonValue::Null}});
    VUKError error;
    EXPECT_TRUE(facade->countryCodeWithError(&error).isNull());
    expectServiceError(error, VUKWebServicesErrorUnknown);
    const QString reason = error.localizedFailureReason();
    EXPECT_TRUE(reason.contains("Fault") && reason.contains("soap:Receiver")) << reason.toStdString();
}

TEST_F(VUKWOstrelWebServiceTest, OperationsThatReplaceUnknownCarryNoFaultText)
{
    // The lambdas reduce each operation's result to a bool, true meaning success, so that calls
    // returning a bool and one returning an optional share a loop. Each row has its own code
    // instead of Unknown.
    const struct {
        const char *operation;
        std::function<bool(VUKWOstrelWebService &, VUKError *)> call;
        std::int64_t code;
    } cases[] = {
        {"RejectBatch", [](auto &s, auto *e) { return s.rejectBatchWithId(4711, 1, 30, e); },
            VUKWebServicesErrorCannotRejectBatch},
        {"GetBatch", [](auto &s, auto *e) { return s.batchForProjectId("P100", 0, e).has_value(); },
            VUKWebServicesErrorCannotDownloadBatch},
        {"UploadBatchData", [](auto &s, auto *e) { return s.uploadBatchData("<Batch/>", 4711, e); },
            VUKWebServicesErrorCannotUploadBatchData},
        {"UploadBatchStats", [](auto &s, auto *e) { return s.uploadBatchStats("<Stats/>", 4711, e); },
            VUKWebServicesErrorCannotUploadBatchStats},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.operation);
        script(row.operation, "fault", {{"reason", "Set is locked"}});
        VUKError error;
        EXPECT_FALSE(row.call(*facade, &error));
        expectServiceError(error, row.code);
        // The fault did carry the reason "Set is locked", yet it must not show up: for these
        // operations the specific code takes the place of both Unknown and the service's text.
        EXPECT_TRUE(error.userInfo().isEmpty());
    }
}

// A 401 is Unauthorized for the operations that map it, with or without a
// body, and Unknown for the others.
TEST_F(VUKWOstrelWebServiceTest, HttpStatus401IsUnauthorizedWhereTheOperationMapsIt)
{
    // Failure looks different per operation (0, an empty optional, false or a null text), so each
    // lambda checks its own result and returns nothing. GetBatch, the uploads and RejectBatch
    // expect Unauthorized here although a fault gives them their own codes, so the 401 has to be
    // recognised before that replacement.
    const struct {
        const char *operation;
        std::function<void(VUKWOstrelWebService &, VUKError *)> call;
        std::int64_t code;
    } cases[] = {
        {"GetMaxBatchesAllowed", [](auto &s, auto *e) { EXPECT_EQ(s.maxBatchesAllowedWithError(e), 0); },
            VUKWebServicesErrorUnauthorized},
        {"GetBatch", [](auto &s, auto *e) { EXPECT_FALSE(s.batchForProjectId("P100", 0, e)); },
            VUKWebServicesErrorUnauthorized},
        {"UploadBatchData", [](auto &s, auto *e) { EXPECT_FALSE(s.uploadBatchData("<Batch/>", 1, e)); },
            VUKWebServicesErrorUnauthorized},
        {"UploadBatchStats", [](auto &s, auto *e) { EXPECT_FALSE(s.uploadBatchStats("<Stats/>", 1, e)); },
            VUKWebServicesErrorUnauthorized},
        {"RejectBatch", [](auto &s, auto *e) { EXPECT_FALSE(s.rejectBatchWithId(1, 0, 0, e)); },
            VUKWebServicesErrorUnauthorized},
        {"GetUserGuid", [](auto &s, auto *e) { EXPECT_TRUE(s.userGuidWithError(e).isNull()); },
            VUKWebServicesErrorUnauthorized},
        {"SetCountryCode", [](auto &s, auto *e) { EXPECT_FALSE(s.setCountryCode("DE", e)); },
            VUKWebServicesErrorUnknown},
    };
    // Two kinds of 401 against seven operations make fourteen calls. The behaviour is scripted
    // anew for each, and the trace names both halves, as the row alone would not tell which kind
    // failed.
    for (const char *behaviour : {"unauthorized", "unauthorized-empty"}) {
        for (const auto &row : cases) {
            SCOPED_TRACE(std::string(row.operation) + " answered by " + behaviour);
            script(row.operation, behaviour);
            VUKError error;
            row.call(*facade, &error);
            expectServiceError(error, row.code);
        }
    }
}

// The service refuses the credential (a Sender fault of failed
// authentication, HTTP 401): the sign-in's first call says so as the others
// do, not as a failure of the service.
TEST_F(VUKWOstrelWebServiceTest, ATokenTheServiceDoesNotKnowIsUnauthorized)
{
    // Nothing is scripted in this test: the service's own check of the token produces the refusal,
    // so the whole path from the sent credential to the mapped code is covered.
    facade->setUserName(kUser, "expired-token");
    const struct {
        const char *operation;
        std::function<bool(VUKWOstrelWebService &, VUKError *)> call;
    } cases[] = {
        {"GetStartNowBatch", [](auto &s, auto *e) { return s.startNowBatchWithError(e).has_value(); }},
        {"GetUserGuid", [](auto &s, auto *e) { return !s.userGuidWithError(e).isNull(); }},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.operation);
        VUKError error;
        EXPECT_FALSE(row.call(*facade, &error));
        expectServiceError(error, VUKWebServicesErrorUnauthorized);
    }
}

TEST_F(VUKWOstrelWebServiceTest, AnUploadWithoutDataIsRefusedBeforeSending)
{
    VUKError error;
    // The first upload passes a null byte array and the second an empty but non-null one. Both
    // count as no data, and each operation answers with its own code.
    EXPECT_FALSE(facade->uploadBatchData(QByteArray(), 4711, &error));
    expectServiceError(error, VUKWebServicesErrorCannotUploadBatchData);
    EXPECT_FALSE(facade->uploadBatchStats(QByteArray(""), 4711, &error));
    expectServiceError(error, VUKWebServicesErrorCannotUploadBatchStats);
    EXPECT_TRUE(service->requests().isEmpty());
}

// Bytes that are not text, of any length.
QByteArray someBytes(qsizetype size)
{
    // The values run through 0 to 250 and repeat every 251 bytes: 0, 138, 25 and so on. As 251 is
    // prime, the pattern does not line up with blocks of a power of two or a multiple of three, so
    // a dropped or repeated block changes the data. The product passes four billion for the
    // longest input here, so the index must not be narrowed to an int.
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7919 % 251);
    return bytes;
}

// The body of the one UploadBatchData request the service received; empty when none.
QString uploadBody(VUKTestService &service)
{
    QString found;
    // The loop does not stop at a match, so with several uploads the last one would win. Callers
    // reset the service between uploads to keep the answer unambiguous.
    for (const QJsonValue &request : service.requests()) {
        const QString body = request.toObject().value("body").toString();
        if (body.contains("UploadBatchData"))
            found = body;
    }
    return found;
}

// The body with the parts that differ from one request to the next (message
// id, time stamps) blanked.
QString withoutPerRequestParts(QString body)
{
    // Group one keeps the tag and the text up to the next tag is dropped, so
    // <u:Created>12:00</u:Created> becomes <u:Created></u:Created>. Closing tags match as well,
    // which also removes white space directly after them. The pattern is static so that it is
    // compiled once.
    static const QRegularExpression varying(QStringLiteral("(<[^>]*(?:MessageID|Created|Expires)[^>]*>)[^<]*"));
    return body.replace(varying, QStringLiteral("\\1"));
}

TEST_F(VUKWOstrelWebServiceTest, AnUploadReadFromAFileSendsTheSameRequestAsOneFromMemory)
{
    // Lengths that end inside and on a base64 quad, and files of several
    // encoding blocks.
    for (const qsizetype size : {1, 2, 3, 4, 200'001, 600'002}) {
        // Lengths 1, 2 and 3 fill one quad with two, one and no padding characters, and 4 begins a
        // second quad. Of the long ones, 200,001 divides by three and needs no padding, while
        // 600,002 leaves two bytes over and ends in one padding character.
        SCOPED_TRACE(size);
        const QByteArray bytes = someBytes(size);
        ASSERT_TRUE(facade->uploadBatchData(bytes, 4711));
        const QString fromMemory = uploadBody(*service);
        // Without this the service would still hold the upload from memory, and the later lookup
        // could compare that request with itself.
        resetService();

        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        ASSERT_EQ(file.write(bytes), size);
        // Writing left the position at the end of the file, where a read finds nothing.
        ASSERT_TRUE(file.seek(0));
        VUKError error;
        ASSERT_TRUE(facade->uploadBatchData(file, 4711, &error));
        EXPECT_FALSE(error);
        const QString fromFile = uploadBody(*service);
        resetService();

        ASSERT_FALSE(fromMemory.isEmpty());
        // The sizes are compared before anything is blanked, so the message id and time stamps
        // must have the same length in both requests. A streamed upload that miscounted its length
        // would show here.
        EXPECT_EQ(fromFile.size(), fromMemory.size());
        EXPECT_EQ(withoutPerRequestParts(fromFile), withoutPerRequestParts(fromMemory));
        // Agreement between the two requests would not reveal a mistake common to both. This
        // compares with Qt's own encoding, and the brackets around it demand that the element
        // holds exactly that text, without line breaks or anything added.
        EXPECT_TRUE(fromFile.contains(">" + QString::fromLatin1(bytes.toBase64()) + "<"));
    }
}

// A device over bytes that goes wrong once a read reaches `from`: it fails,
// ends early, grows, or (a file) is rewritten with other bytes of the same
// length.
class FaultyDevice : public QBuffer {
public:
    enum class Fault { Unreadable, EndsEarly, Grows };
    // The device keeps its own copy of the bytes. The base class is constructed before that
    // member, so the buffer is attached in the body, and this must precede open() because QBuffer
    // ignores a new buffer while it is open.
    FaultyDevice(const QByteArray &bytes, Fault fault, qint64 from) : m_bytes(bytes), m_fault(fault), m_from(from)
    {
        setBuffer(&m_bytes);
        open(QIODevice::ReadOnly);
    }
    // Once grown, the device reports one byte more than it has. That byte is never delivered; only
    // the size gives the growth away.
    qint64 size() const override { return m_grown ? m_bytes.size() + 1 : m_bytes.size(); }

protected:
    qint64 readData(char *data, qint64 maximum) override
    {
        // A read is let through when it ends at or before the limit. With a limit of 300,000,
        // reading 65,536 bytes at 196,608 ends at 262,144 and succeeds, and the next such read
        // would end at 327,680 and meets the fault. A limit of 0 makes the very first read fail.
        if (pos() + maximum <= m_from)
            return QBuffer::readData(data, maximum);
        switch (m_fault) {
        case Fault::Unreadable: setErrorString("disk gone"); return -1;
        // No error is raised and size() still gives the full length, so a reader can notice the
        // early end only by comparing what it got with what was announced.
        case Fault::EndsEarly: return 0;
        case Fault::Grows: m_grown = true; break;
        }
        return QBuffer::readData(data, maximum);
    }

private:
    QByteArray m_bytes;
    Fault m_fault;
    qint64 m_from;
    bool m_grown = false;
};

// Changes the file on disk through a second handle while the first is being read. The reading
// itself never fails and the length stays the same, so neither a read error nor a size check can
// reveal it.
class RewrittenFile : public QFile {
public:
    RewrittenFile(const QString &path, qint64 from) : QFile(path), m_from(from) { }

protected:
    qint64 readData(char *data, qint64 maximum) override
    {
        if (!m_rewritten && pos() + maximum > m_from) {
            // Set before the attempt, so the rewriting happens at most once, even when the second
            // handle cannot be opened.
            m_rewritten = true;
            QFile other(fileName());
            // Opening for reading and writing keeps the content. Write-only would truncate the
            // file and turn this into the case of a file that ends early.
            if (other.open(QIODevice::ReadWrite)) {
                other.write(QByteArray(16, 'x'));
                // The time is pushed a minute ahead so that the change is visible even where file
                // times are coarse and the write falls in the same tick as the file's creation. It
                // is set while the handle is open, as Qt requires.
                other.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime);
            }
        }
        return QFile::readData(data, maximum);
    }

private:
    qint64 m_from;
    bool m_rewritten = false;
};

TEST_F(VUKWOstrelWebServiceTest, AnUploadWhoseFileCannotBeReadWholeFailsWithTheReasonAndNeverArrivesWhole)
{
    expectViolations(); // a request broken off may be seen as a faulty one
    const QByteArray bytes = someBytes(600'000);
    using Fault = FaultyDevice::Fault;
    // The rows hold factories, not devices, so each device is created unread when its turn comes
    // and the temporary file exists only for its own case.
    const struct {
        const char *fault;
        std::function<std::unique_ptr<QIODevice>()> device;
    } cases[] = {
        {"a device that fails halfway",
            [&] { return std::make_unique<FaultyDevice>(bytes, Fault::Unreadable, 300'000); }},
        {"a device that ends early", [&] { return std::make_unique<FaultyDevice>(bytes, Fault::EndsEarly, 300'000); }},
        {"a device that grows", [&] { return std::make_unique<FaultyDevice>(bytes, Fault::Grows, 300'000); }},
        {"a file rewritten while it is sent",
            [&]() -> std::unique_ptr<QIODevice> {
                auto file = std::make_unique<QTemporaryFile>();
                // The flush matters because the file is read through another handle, which would
                // not see bytes still in this object's buffer. A null result is caught by the
                // assertion in the loop.
                if (!file->open() || file->write(bytes) != bytes.size() || !file->flush())
                    return nullptr;
                auto rewritten = std::make_unique<RewrittenFile>(file->fileName(), 300'000);
                // The temporary file object ends with this lambda and would take the file along.
                // Keeping the file means the loop has to remove it after the upload.
                file->setAutoRemove(false);
                if (!rewritten->open(QIODevice::ReadOnly))
                    return nullptr;
                return rewritten;
            }},
        {"the first byte cannot be read", [&] { return std::make_unique<FaultyDevice>(bytes, Fault::Unreadable, 0); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        std::unique_ptr<QIODevice> device = c.device();
        ASSERT_TRUE(device);
        VUKError error;
        EXPECT_FALSE(facade->uploadBatchData(*device, 4711, &error));
        expectServiceError(error, VUKWebServicesErrorCannotUploadBatchData);
        // Unlike a fault from the service, which leaves this code without any text, a local read
        // problem must say what went wrong.
        EXPECT_FALSE(error.localizedFailureReason().isEmpty());
        // The service may have read the part that went out before the
        // transfer was broken off, never the whole request.
        const QString body = uploadBody(*service);
        // A complete request ends with the closing tag of the envelope. An empty body passes too,
        // as when the first byte cannot be read and nothing needs to go out.
        EXPECT_FALSE(body.trimmed().endsWith("Envelope>")) << "a broken-off upload reached the service whole";
        // Only the rewritten file is a QFile; the faulty devices are buffers, give null here and
        // have nothing on disk to delete.
        if (auto *file = qobject_cast<QFile *>(device.get()))
            file->remove();
        resetService();
    }
}

TEST_F(VUKWOstrelWebServiceTest, SuccessClearsTheErrorAndFailureClearsTheResult)
{
    // The error starts out filled, so the null check after the successful call proves that success
    // clears it rather than merely leaving it alone.
    VUKError error = VUKWebServicesErrorWithCode(VUKWebServicesErrorUnknown);
    EXPECT_EQ(facade->countryCodeWithError(&error), "US");
    EXPECT_TRUE(error.isNull());

    script("GetCountryCode", "garbage");
    EXPECT_TRUE(facade->countryCodeWithError(&error).isNull()) << "not the earlier call's answer";
    expectServiceError(error, VUKWebServicesErrorUnknown);
}

TEST_F(VUKWOstrelWebServiceTest, RepliesThatAreNotTheResponseAreUnknown)
{
    // Each reply misses the expected one in a different way, from the XML content down to the HTTP
    // message. The row with the other namespace carries a plausible "US" and an error code of 0,
    // so matching by local name alone would wrongly accept it.
    const struct {
        const char *fault;
        const char *behaviour;
        QJsonObject parameters;
    } cases[] = {
        {"another element in the body", "body",
            {{"content", "<n:GetSymKeyResponse xmlns:n=\"http://localhost/OstrelWebService\"/>"}}},
        {"the response in another namespace", "body",
            {{"content",
                "<n:GetCountryCodeResponse xmlns:n=\"urn:other\"><n:GetCountryCodeResult>US"
                "</n:GetCountryCodeResult><n:errCode>0</n:errCode></n:GetCountryCodeResponse>"}}},
        {"an empty body", "body", {{"content", ""}}},
        {"no envelope at all", "raw",
            {{"status", 200}, {"headers", QJsonObject{{"Content-Type", "application/soap+xml"}}}, {"body", "<html/>"}}},
        {"a truncated reply", "truncated", {}},
        {"a reply without content type", "no-content-type", {}},
        {"an accepted request without reply", "accepted-empty", {}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.fault);
        script("GetCountryCode", row.behaviour, row.parameters);
        VUKError error;
        EXPECT_TRUE(facade->countryCodeWithError(&error).isNull());
        expectServiceError(error, VUKWebServicesErrorUnknown);
    }
}

TEST_F(VUKWOstrelWebServiceTest, AServiceThatNeverAnswersIsEndedByTheIdleTimeout)
{
    facade->setTimeoutMilliseconds(1000);
    // No answer ever comes, however long the call is held up: only the idle
    // timeout can end it (the service hangs up after a minute).
    script("GetConfigVersion", "stall");
    QElapsedTimer timer;
    timer.start();
    VUKError error;
    EXPECT_TRUE(facade->configVersion("P100", &error).isNull());
    expectServiceError(error, VUKWebServicesErrorUnknown);
    // Fatal, because the next line follows the pointer.
    ASSERT_NE(error.underlyingError(), nullptr);
    EXPECT_EQ(error.underlyingError()->code(), VUKWURLError::TimedOut);
    // The timeout is one second, which leaves five for a slow machine and stays far below the
    // minute after which the service hangs up.
    EXPECT_LT(timer.elapsed(), 6000) << "ended by the idle timeout, not by the service hanging up";
}

// A worker waits for a call the service never answers. Cancelling ends it
// within about a second, failing as cancelled, and fails the calls after it
// without sending them until calls are resumed; invalidating (the program's
// end) does the same for good. The service holds the call for a minute, as
// long as the facade's own timeout: only the cancellation ends it sooner.
TEST_F(VUKWOstrelWebServiceTest, CancellingEndsTheCallsInFlightAndSendsNoMoreUntilResumed)
{
    // The fatal assertion inside leaves only this lambda, which is enough to protect the line
    // after it; the test itself goes on.
    const auto expectCancelled = [](const VUKError &error) {
        expectServiceError(error, VUKWebServicesErrorUnknown);
        ASSERT_NE(VUKWTransportFailure::urlError(error), nullptr);
        EXPECT_EQ(VUKWTransportFailure::urlError(error)->code(), VUKWURLError::Cancelled);
    };
    // Cancelling has to come first. Invalidation cannot be undone, so in the other order the
    // second round's call would never be sent.
    const std::function<void(VUKWOstrelWebServiceImpl &)> ends[] = {
        [](VUKWOstrelWebServiceImpl &keying) { keying.cancelCalls(); },
        [](VUKWOstrelWebServiceImpl &keying) { keying.invalidate(); },
    };
    for (const auto &end : ends) {
        script("GetUserGuid", "stall");
        // The service is not reset between rounds, so the count is 0 in the first and 1 in the
        // second. That the second round's call arrives at all shows that resuming worked.
        const qsizetype sent = service->requests().size();
        // The call blocks, so it gets a thread of its own and returns its result and error
        // together. The future of such a task waits in its destructor, so leaving the test early
        // still waits for the call to end.
        std::future<std::pair<QString, VUKError>> stalled = std::async(std::launch::async, [this] {
            VUKError error;
            QString guid = facade->userGuidWithError(&error);
            return std::pair(guid, error);
        });
        // Cancelling before the request is out would test the refusal to send, not the ending of a
        // call in flight. The wait polls every 50 ms, at most 400 times, which is about 20
        // seconds.
        for (int waited = 0; service->requests().size() == sent && waited < 400; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(service->requests().size(), sent + 1) << "the call never reached the service";

        end(*facade);
        ASSERT_EQ(stalled.wait_for(std::chrono::seconds(20)), std::future_status::ready)
            << "the call still waits for the service";
        const auto [guid, error] = stalled.get();
        EXPECT_TRUE(guid.isNull());
        expectCancelled(error);

        VUKError later;
        EXPECT_TRUE(facade->countryCodeWithError(&later).isNull());
        expectCancelled(later);
        EXPECT_EQ(service->requests().size(), sent + 1) << "a call after the cancellation was sent";
        // Runs after the invalidation as well, where it must have no effect; the call after the
        // loop checks that.
        facade->resumeCalls();
    }
    // Resumed after a cancellation, calls went out again; after the
    // invalidation they do not.
    VUKError error;
    EXPECT_TRUE(facade->countryCodeWithError(&error).isNull());
    expectCancelled(error);
    EXPECT_EQ(service->calls(), QStringList({"GetUserGuid", "GetUserGuid"}));
}

// A call that gets no response keeps its code (Unknown, or the operation's
// own without user information) and carries what the transport knew, with
// its text, so an outage reads differently from a certificate problem.
TEST_F(VUKWOstrelWebServiceTest, TransportFailuresKeepTheirCodeAndCarryTheEnginesErrorWithItsText)
{
    QString problem;
    const std::unique_ptr<VUKTestService> selfSigned
        = VUKTestService::start(VUKTestService::Options::withTls(), &problem);
    ASSERT_TRUE(selfSigned) << problem.toStdString();
    // The certificate authority of the run is not trusted: a self-signed service.
    VUKWOstrelWebServiceImpl untrusting{QUrl(selfSigned->keyingServiceUrl())};
    untrusting.setUserName(kUser, kToken);
    // Shortens the stalled row, which waits for the timeout twice.
    facade->setTimeoutMilliseconds(1000);

    const struct {
        const char *failure;
        std::function<void()> arrange;
        VUKWOstrelWebService *client;
        VUKWURLError::Code code;
        QString text;
    } cases[] = {
        {"the service stopped (its port closed)", [this] { ASSERT_TRUE(service->setListening(false)); }, facade.get(),
            VUKWURLError::CannotConnectToHost, "Could not connect to the server."},
        {"a stalled reply",
            [this] {
                // The row makes two calls of different operations, so the stall is set for any
                // operation and for two requests. With a single one the upload would be answered
                // and succeed.
                script("*", "stall", {{"times", 2}});
            },
            facade.get(), VUKWURLError::TimedOut, "The request timed out."},
        {"a self-signed certificate", [] {}, &untrusting, VUKWURLError::ServerCertificateUntrusted,
            "The server's certificate is not trusted."},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.failure);
        row.arrange();
        VUKError error;
        EXPECT_TRUE(row.client->countryCodeWithError(&error).isNull());
        expectServiceError(error, VUKWebServicesErrorUnknown);
        ASSERT_NE(error.underlyingError(), nullptr);
        EXPECT_EQ(error.underlyingError()->domain(), kVUKWURLErrorDomain);
        EXPECT_EQ(error.underlyingError()->code(), row.code);
        EXPECT_EQ(error.underlyingError()->localizedDescription(), row.text);

        // The second call on the same failure covers an operation with a code of its own. Its user
        // information is empty, yet the transport's error is still attached and must have the same
        // code as before.
        EXPECT_FALSE(row.client->uploadBatchData("<Batch/>", 4711, &error));
        expectServiceError(error, VUKWebServicesErrorCannotUploadBatchData);
        EXPECT_TRUE(error.userInfo().isEmpty());
        ASSERT_NE(error.underlyingError(), nullptr);
        EXPECT_EQ(error.underlyingError()->code(), row.code);
        // Only the first row closes the port, but reopening it after each keeps the rows
        // independent of their order.
        ASSERT_TRUE(service->setListening(true));
    }
    EXPECT_TRUE(selfSigned->requests().isEmpty()) << "nothing passes an untrusted certificate";
}

// A request the service may have acted on (a set reserved or completed, an
// upload or a vote stored) is never sent twice: it goes on a connection of
// its own, and when that dies after the request went out and before any
// reply, the call fails as the connection was lost. A question keeps the
// connection an earlier call left open and, should that be dead, is asked
// again.
TEST_F(VUKWOstrelWebServiceTest, ARequestTheServiceMayActOnIsSentOnceWhateverBecomesOfItsConnection)
{
    constexpr auto kUserId = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
    const struct {
        const char *fault;
        const char *operation;
        // The statistics calls take no error object, so their rows ignore the argument and give 0
        // as the code, which skips the check of the error below.
        std::function<bool(VUKError *)> call; // true: an answer came
        bool question;
        std::int64_t code; // of a failed call; 0: the facade reports no error
    } cases[] = {
        {"a reservation was sent again", "GetBatch",
            [this](auto *e) { return facade->batchForProjectId("P100", 0, e).has_value(); }, false,
            VUKWebServicesErrorCannotDownloadBatch},
        {"a completion was sent again", "CompleteBatch",
            [this](auto *e) {
                // The outcome is read from the error, as what the call returns is not used here.
                facade->completeBatchWithId(4711, e);
                return e->isNull();
            },
            false, VUKWebServicesErrorUnknown},
        {"an upload was sent again", "UploadBatchData",
            [this](auto *e) { return facade->uploadBatchData(QByteArray(3 << 20, 'x'), 4711, e); }, false,
            VUKWebServicesErrorCannotUploadBatchData},
        {"a vote was sent again", "SubmitUserVote",
            [this](auto *) { return statistics->submitUserVoteForId(kUserId, 11, 1); }, false, 0},
        {"a question was not asked again", "GetUserGuid",
            [this](auto *e) { return !facade->userGuidWithError(e).isNull(); }, true, 0},
        {"a question of the statistics was not asked again", "GetVersion",
            [this](auto *) { return !statistics->version().isNull(); }, true, 0},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.fault);
        VUKError error;
        // This call leaves the open connection that the row's call may or may not use, and its
        // port becomes the first entry of the list.
        ASSERT_FALSE(facade->countryCodeWithError(&error).isNull());
        // The hang-up hits one request only, so a question that is asked again gets its answer the
        // second time.
        script(row.operation, "hang-up");

        const bool answered = row.call(&error);
        QList<int> ports;
        // The client's port stands for the connection: the same port means the request went over
        // the same one.
        for (const QJsonValue &request : service->requests())
            ports.append(request.toObject().value("clientPort").toInt());
        const std::string calls = service->calls().join(' ').toStdString();
        // Fatal, since the first two ports are read below.
        ASSERT_GE(ports.size(), 2) << calls;
        if (row.question) {
            EXPECT_TRUE(answered);
            // Three requests in all: the opening call, the question that was cut off and its
            // repetition. Only the second must share the first one's port, because the repetition
            // needs a new connection.
            EXPECT_EQ(calls, std::string("GetCountryCode ") + row.operation + " " + row.operation);
            EXPECT_EQ(ports[1], ports[0]) << "a question did not keep the connection the earlier call left open";
        } else {
            EXPECT_FALSE(answered);
            EXPECT_EQ(calls, std::string("GetCountryCode ") + row.operation);
            EXPECT_NE(ports[1], ports[0]) << "it went on a connection an earlier call left open";
        }
        if (row.code) {
            expectServiceError(error, row.code);
            const VUKError *transport = VUKWTransportFailure::urlError(error);
            // Without a transport error the comparison is made with 0, so the test reports a
            // mismatch instead of following a null pointer.
            EXPECT_EQ(transport ? transport->code() : 0, VUKWURLError::NetworkConnectionLost);
        }
        // The next row again expects its opening call to be the first request recorded.
        resetService();
    }
}

// No result lives in the facade between calls: calls on two threads, of
// different operations and of the same one, each get their own answer.
TEST_F(VUKWOstrelWebServiceTest, CallsOnSeveralThreadsGetTheirOwnAnswers)
{
    constexpr int kCalls = 15;
    std::atomic<int> wrong = 0;
    // The call is copied into the thread because the parameter is gone once this helper returns.
    // The counter is captured by reference and stays valid, as the threads are joined before the
    // test ends.
    const auto repeat = [&](const std::function<bool()> &call) {
        return std::thread([&, call] {
            for (int i = 0; i < kCalls; ++i) {
                // Threads only count wrong answers, and the test's own thread asserts the total
                // once they have finished.
                if (!call())
                    ++wrong;
            }
        });
    };
    // Two threads ask for the country code and the other two use operations of their own, so a
    // result shared within one operation or across several would turn up as a wrong answer. Each
    // call has its own error object, as sharing one would be a race in the test.
    std::thread sets = repeat([&] {
        VUKError error;
        const auto batch = facade->batchForProjectId("P100", 0, &error);
        return error.isNull() && batch && batch->batchId() == 4711;
    });
    std::thread countries = repeat([&] {
        VUKError error;
        return facade->countryCodeWithError(&error) == "US" && error.isNull();
    });
    std::thread moreCountries = repeat([&] {
        VUKError error;
        return facade->countryCodeWithError(&error) == "US" && error.isNull();
    });
    std::thread names = repeat([&] {
        VUKError error;
        return facade->imageFileListForBatchWithId(4711, &error) == QStringList({"0001.tif", "0002.tif", "0003.tif"});
    });
    // Joining must come before the counter is read, and a thread object destroyed while still
    // joinable would end the program.
    for (std::thread *thread : {&sets, &countries, &moreCountries, &names})
        thread->join();
    EXPECT_EQ(wrong.load(), 0);
    // Four threads of fifteen calls make exactly 60 requests, so no call was dropped, merged with
    // another or sent twice.
    EXPECT_EQ(service->requests().size(), 4 * kCalls);
}

} // namespace
