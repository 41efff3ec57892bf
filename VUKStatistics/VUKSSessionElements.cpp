/*
 * Builds one fixed table that pairs the name of a session value in the file with the VUKSSession
 * getter and setter that reach it. The two helpers fill an entry for their kind: they set the
 * accessor pair that belongs to it and leave the other pair null. The date entry has neither pair,
 * so code that walks the table must look at the kind before it calls through a member pointer, and
 * must reach the date by itself.
 */
#include "VUKSSessionElements.h"

namespace {

constexpr VUKSSessionElement text(
    const char *name, QString (VUKSSession::*get)() const, void (VUKSSession::*set)(const QString &))
{
    // The values follow the member order of VUKSSessionElement: the text pair comes first, then
    // the counter pair, which stays null here.
    return {name, VUKSSessionElement::Kind::Text, get, set, nullptr, nullptr};
}

constexpr VUKSSessionElement counter(
    const char *name, qint64 (VUKSSession::*get)() const, void (VUKSSession::*set)(qint64))
{
    return {name, VUKSSessionElement::Kind::Counter, nullptr, nullptr, get, set};
}

} // namespace

// Gives the same array on every call, so the reference stays valid between calls. Count must match
// the number of entries: too many do not compile, but too few leave entries at the end with a null
// name and the kind Text. The quoted names are what the file holds and may differ from the
// accessor, as "Operator" does from sessionOperator.
const std::array<VUKSSessionElement, VUKSSessionElements::Count> &VUKSSessionElements::all()
{
    // OtherKeyCount comes before DataEntryKeyCount, and ArbitratedRecordCount
    // before AgreeCount: the order the service reads, not the field order.
    static const std::array<VUKSSessionElement, Count> elements{
        text("StepType", &VUKSSession::stepType, &VUKSSession::setStepType),
        text("ToolVersion", &VUKSSession::toolVersion, &VUKSSession::setToolVersion),
        VUKSSessionElement{"LastDocDate", VUKSSessionElement::Kind::Date},
        text("SiteID", &VUKSSession::siteID, &VUKSSession::setSiteID),
        text("Operator", &VUKSSession::sessionOperator, &VUKSSession::setSessionOperator),
        text("Station", &VUKSSession::station, &VUKSSession::setStation),
        counter("SecondsElapsed", &VUKSSession::secondsElapsed, &VUKSSession::setSecondsElapsed),
        counter("SecondsPaused", &VUKSSession::secondsPaused, &VUKSSession::setSecondsPaused),
        counter("OtherKeyCount", &VUKSSession::otherKeyCount, &VUKSSession::setOtherKeyCount),
        counter("DataEntryKeyCount", &VUKSSession::dataEntryKeyCount, &VUKSSession::setDataEntryKeyCount),
        counter("DataDeletionKeyCount", &VUKSSession::dataDeletionKeyCount, &VUKSSession::setDataDeletionKeyCount),
        counter(
            "DocumentsProcessedCount", &VUKSSession::documentsProcessedCount, &VUKSSession::setDocumentsProcessedCount),
        counter("RecordsProcessedCount", &VUKSSession::recordsProcessedCount, &VUKSSession::setRecordsProcessedCount),
        counter("FieldsProcessedCount", &VUKSSession::fieldsProcessedCount, &VUKSSession::setFieldsProcessedCount),
        counter("RecordCount", &VUKSSession::recordCount, &VUKSSession::setRecordCount),
        counter("CharacterCount", &VUKSSession::characterCount, &VUKSSession::setCharacterCount),
        counter("FieldCount", &VUKSSession::fieldCount, &VUKSSession::setFieldCount),
        counter("ACount", &VUKSSession::aCount, &VUKSSession::setACount),
        counter("BCount", &VUKSSession::bCount, &VUKSSession::setBCount),
        counter("CCount", &VUKSSession::cCount, &VUKSSession::setCCount),
        counter("ArbitratedRecordCount", &VUKSSession::arbitratedRecords, &VUKSSession::setArbitratedRecords),
        counter("AgreeCount", &VUKSSession::agreeCount, &VUKSSession::setAgreeCount),
        counter("ReviewedCharDiffCount", &VUKSSession::reviewedCharDiffCount, &VUKSSession::setReviewedCharDiffCount),
    };
    return elements;
}
