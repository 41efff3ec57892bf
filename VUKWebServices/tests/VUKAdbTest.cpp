#include "VUKAdbTest.h"

#include "VUKSoapElement.h"
#include "VUKSoapXmlReader.h"
#include "VUKSoapXmlWriter.h"

#include <utility>

void VUKAdbTest::SetUp()
{
    m_env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    ASSERT_TRUE(m_env);
    env = m_env.get();
    env->log().setCaptureHook([this](const VUKSoapLogEntry &entry) {
        m_messages.push_back(entry.message);
        m_files.push_back(entry.file);
    });
}

std::unique_ptr<VUKSoapElement> VUKAdbTest::parse(const std::string &document)
{
    VUKSoapXmlReader reader;
    std::unique_ptr<VUKSoapElement> root = reader.read(document);
    EXPECT_TRUE(root) << reader.errorMessage() << " in " << document;
    return root;
}

std::string VUKAdbTest::takeText(VUKSoapNode *node)
{
    const std::unique_ptr<VUKSoapNode> owned(node);
    return owned ? VUKSoapXmlWriter::toString(*owned) : std::string("(null)");
}

void VUKAdbTest::failNextAllocation()
{
    auto failed = std::make_shared<bool>(false);
    env->setAllocationFailureHook([failed] { return !std::exchange(*failed, true); });
}
