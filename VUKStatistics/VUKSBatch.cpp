/*
 * Keeps a batch's class and name as set and applies orEmpty() on reading; copy() goes through the
 * getters, so the copy stores the values as read.
 */
#include "VUKSBatch.h"

#include "VUKSText.h"

VUKSBatch::VUKSBatch(const QString &batchClass, const QString &name) : m_batchClass(batchClass), m_name(name)
{
}

std::shared_ptr<VUKSBatch> VUKSBatch::copy() const
{
    return std::make_shared<VUKSBatch>(batchClass(), name());
}

QString VUKSBatch::batchClass() const
{
    return VUKSText::orEmpty(m_batchClass);
}

QString VUKSBatch::name() const
{
    return VUKSText::orEmpty(m_name);
}
