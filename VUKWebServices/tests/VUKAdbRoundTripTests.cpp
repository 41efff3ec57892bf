// Every message type of both services, through its generated functions: made
// with a value in every field, written, parsed and read back into a new
// object, which must hold the same values; a required field left unset must
// stop the writer, and a required element taken out of the text must stop
// the reader. The cases are generated from the descriptor files; the
// descriptor files themselves are checked against the independent inventory.
#include "VUKAdbRoundTrip.h"
#include "VUKAdbTest.h"
#include "VUKSoapDataSource.h"
#include "VUKSoapElement.h"
#include "VUKSoapXmlWriter.h"

#include <memory>
#include <string>

namespace {

constexpr const char *kCarrierNamespace = "urn:quorvik:test:carrier";

// A failure that names the type and what differs, or nothing.
std::string faultsOf(const VUKAdbRoundTripCheck &check)
{
    std::string text;
    for (const std::string &fault : check.faults)
        text += fault + "\n";
    return text;
}

class VUKAdbRoundTripTest : public VUKAdbTest {
protected:
    // The XML text of `object`: a message element, or, for a type written
    // inside its holder's element, a carrier element holding that element
    // ("value"). Empty when the writer fails.
    std::string write(const VUKAdbRoundTripCase &type, void *object)
    {
        if (type.isMessage)
            return takeOrEmpty(type.serialize(object, env, nullptr, nullptr, true, nullptr, nullptr));
        VUKSoapElement carrier(VUKSoapQName(kCarrierNamespace, "carrier", "c"));
        carrier.declareNamespace("c", kCarrierNamespace);
        VUKSoapDataSource *content = carrier.appendChild(std::make_unique<VUKSoapDataSource>());
        content->append("<c:value");
        if (!type.serialize(object, env, content, &carrier, false, nullptr, nullptr))
            return {};
        content->append("</c:value>");
        return VUKSoapXmlWriter::toString(carrier);
    }

    // Reads `text` as `write` makes it into `object`.
    bool read(const VUKAdbRoundTripCase &type, const std::string &text, void *object, bool letMissingFieldsPass)
    {
        const std::unique_ptr<VUKSoapElement> root = parse(text);
        if (!root)
            return false;
        VUKSoapNode *node = type.isMessage ? static_cast<VUKSoapNode *>(root.get()) : root->firstChildElement();
        return type.deserialize(object, env, &node, nullptr, letMissingFieldsPass) == kSuccess;
    }

    // The element depth of a type's fields in what `write` makes.
    static int fieldDepth(const VUKAdbRoundTripCase &type) { return type.isMessage ? 1 : 2; }

    bool logged(const std::string &message) const
    {
        for (const std::string &entry : VUKAdbTest::logged()) {
            if (entry == message)
                return true;
        }
        return false;
    }

    struct Object {
        const VUKAdbRoundTripCase &type;
        VUKSoapEnvironment *env;
        void *object;
        ~Object() { type.free(object, env); }
    };

private:
    static std::string takeOrEmpty(VUKSoapNode *node)
    {
        const std::unique_ptr<VUKSoapNode> owned(node);
        return owned ? VUKSoapXmlWriter::toString(*owned) : std::string();
    }
};

// `text` without the first element at `depth` (the root is at 0) whose local
// name is `name`; unchanged when there is none. The text is the writer's: no
// comments, no markup inside attribute values, "<" only where a tag begins.
std::string withoutElement(const std::string &text, int depth, const std::string &name)
{
    int level = -1;
    std::size_t start = std::string::npos;
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const std::size_t close = text.find('>', at);
        if (close == std::string::npos)
            break;
        if (text.compare(at, 2, "<?") == 0)
            continue;
        if (text.compare(at, 2, "</") == 0) {
            if (level == depth && start != std::string::npos)
                return text.substr(0, start) + text.substr(close + 1);
            --level;
            continue;
        }
        ++level;
        const std::size_t nameEnd = text.find_first_of(" />", at);
        std::string tag = text.substr(at + 1, nameEnd - at - 1);
        tag = tag.substr(tag.find(':') + 1);
        if (level == depth && tag == name && start == std::string::npos)
            start = at;
        if (text[close - 1] == '/') {
            if (start == at)
                return text.substr(0, start) + text.substr(close + 1);
            --level;
        }
    }
    return text;
}

TEST_F(VUKAdbRoundTripTest, CoversEveryTypeOfBothServices)
{
    // 122 types of the operations the client sends, 81 of those it never sends.
    EXPECT_EQ(VUKAdbRoundTripCases().size(), 203u);
    EXPECT_EQ(VUKAdbOperationCases().size(), 37u + 45u);
}

TEST_F(VUKAdbRoundTripTest, EveryTypeReadsBackWhatItWrote)
{
    for (const VUKAdbRoundTripCase &type : VUKAdbRoundTripCases()) {
        SCOPED_TRACE(type.type);
        const Object made{type, env, type.make(env)};
        ASSERT_TRUE(made.object);
        VUKAdbRoundTripCheck asMade(env);
        type.check(asMade, made.object, -1);
        EXPECT_EQ(faultsOf(asMade), "");

        const std::string text = write(type, made.object);
        ASSERT_NE(text, "");
        const Object readBack{type, env, type.create(env)};
        ASSERT_TRUE(read(type, text, readBack.object, false)) << text;
        VUKAdbRoundTripCheck asRead(env);
        type.check(asRead, readBack.object, -1);
        EXPECT_EQ(faultsOf(asRead), "") << text;
        EXPECT_EQ(write(type, readBack.object), text);
    }
    EXPECT_TRUE(VUKAdbTest::logged().empty()) << VUKAdbTest::logged().front();
}

TEST_F(VUKAdbRoundTripTest, AnUnsetRequiredFieldStopsTheWriter)
{
    int fields = 0;
    for (const VUKAdbRoundTripCase &type : VUKAdbRoundTripCases()) {
        for (std::size_t i = 0; i < type.fields.size(); ++i) {
            const VUKAdbRoundTripField &field = type.fields[i];
            if (field.occurrence != VUKAdbOccurrence::Required || !field.isElement)
                continue;
            SCOPED_TRACE(std::string(type.type) + "." + std::string(field.name));
            const Object object{type, env, type.make(env)};
            ASSERT_EQ(type.reset(object.object, env, static_cast<int>(i)), kSuccess);
            EXPECT_EQ(write(type, object.object), "");
            EXPECT_TRUE(logged("Nil value found in non-nillable property " + std::string(field.name)));
            ++fields;
        }
    }
    EXPECT_EQ(fields, 207); // every required field element of the 203 types
}

TEST_F(VUKAdbRoundTripTest, AMissingRequiredElementStopsTheReaderUnlessOccurrenceIsDisregarded)
{
    for (const VUKAdbRoundTripCase &type : VUKAdbRoundTripCases()) {
        const Object made{type, env, type.make(env)};
        const std::string text = write(type, made.object);
        for (std::size_t i = 0; i < type.fields.size(); ++i) {
            const VUKAdbRoundTripField &field = type.fields[i];
            if (field.occurrence != VUKAdbOccurrence::Required || !field.isElement)
                continue;
            SCOPED_TRACE(std::string(type.type) + "." + std::string(field.name));
            const std::string without = withoutElement(text, fieldDepth(type), std::string(field.name));
            ASSERT_NE(without, text);
            const Object strict{type, env, type.create(env)};
            EXPECT_FALSE(read(type, without, strict.object, false)) << without;
            EXPECT_TRUE(logged("non nillable or minOuccrs != 0 element " + std::string(field.name) + " missing"));

            const Object lenient{type, env, type.create(env)};
            ASSERT_TRUE(read(type, without, lenient.object, true)) << without;
            VUKAdbRoundTripCheck check(env);
            type.check(check, lenient.object, static_cast<int>(i));
            EXPECT_EQ(faultsOf(check), "") << without;
        }
    }
}

TEST_F(VUKAdbRoundTripTest, AnUnsetOptionalFieldIsLeftOutAndReadsBackUnset)
{
    for (const VUKAdbRoundTripCase &type : VUKAdbRoundTripCases()) {
        for (std::size_t i = 0; i < type.fields.size(); ++i) {
            const VUKAdbRoundTripField &field = type.fields[i];
            if (field.occurrence == VUKAdbOccurrence::Required)
                continue;
            SCOPED_TRACE(std::string(type.type) + "." + std::string(field.name));
            const Object object{type, env, type.make(env)};
            ASSERT_EQ(type.reset(object.object, env, static_cast<int>(i)), kSuccess);
            const std::string text = write(type, object.object);
            ASSERT_NE(text, "");
            // A nillable field is written as an explicit nil; any other is left out.
            const bool nil = text.find(std::string(field.name) + " xmlns:xsi=") != std::string::npos;
            EXPECT_EQ(nil, field.occurrence == VUKAdbOccurrence::Nillable) << text;
            if (field.occurrence == VUKAdbOccurrence::Optional) {
                EXPECT_EQ(withoutElement(text, fieldDepth(type), std::string(field.name)), text);
            }
            const Object readBack{type, env, type.create(env)};
            ASSERT_TRUE(read(type, text, readBack.object, false)) << text;
            VUKAdbRoundTripCheck check(env);
            type.check(check, readBack.object, static_cast<int>(i));
            EXPECT_EQ(faultsOf(check), "") << text;
        }
    }
    EXPECT_TRUE(VUKAdbTest::logged().empty()) << VUKAdbTest::logged().front();
}

} // namespace
