// Every response of the statistics service that the client reads, from the
// reply element as the service may send it: complete answers, missing and
// empty lists, lists cut short, 16-bit numbers that wrap, numbers out of
// range, texts without content or marked nil, items and records in the wrong
// namespace or order, and what each failure logs.
#include "OstrelStatsWebServiceMessageTypes.h"
#include "VUKAdbStatisticsAccount.h"
#include "VUKAdbTest.h"
#include "VUKSoapElement.h"

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using VUKAdbStatisticsAccount::describe;

// Replies use this as their default namespace, so the elements inside inherit it without a prefix.
const std::string kStatistics = "http://localhost/OstrelStatsService/";
// A second namespace with which the rows show that a matching name is not enough. A link in it
// ends the list before the first item, and the read still succeeds with "[0]"; a whole response in
// it makes the read fail.
const std::string kKeying = "http://localhost/OstrelWebService";
// Declared on every response element, because rows that mark an element nil use the xsi prefix and
// the reply would not be well-formed without it. The leading space separates it from the attribute
// before it.
const std::string kXsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// Builds the reply element from the operation name, to which it adds "Response". The content goes
// in as it is, so a row has to escape an ampersand or an angle bracket itself, and may equally put
// in elements that do not belong there. Empty content stands for a reply without a result.
std::string response(const std::string &name, const std::string &content, const std::string &ns = kStatistics)
{
    return "<" + name + "Response xmlns=\"" + ns + "\"" + kXsi + ">" + content + "</" + name + "Response>";
}

// Adds no namespace, so the element takes that of whatever surrounds it. With empty content it
// gives a start tag directly followed by an end tag, which the reader treats like the short form
// of an empty element: an empty string number made this way fails just as an empty review result
// in the short form does.
std::string element(const std::string &name, const std::string &content)
{
    return "<" + name + ">" + content + "</" + name + ">";
}

// The messages a list logs when one of its items cannot be read: the item's
// own, then the array's and the response's for its result.
Strings itemFailed(Strings own, const std::string &item, const std::string &result)
{
    // The order is that of the failure travelling outwards: first the field, then the item, then
    // the result that holds the list. A link without its date therefore logs five messages, one of
    // its own and these four. Some of the texts end in a space and one does not; the spaces belong
    // to the messages.
    own.insert(own.end(),
        {"failed in building element " + item + " ", "failed in setting the value for " + item + " ",
            "failed in building adb object for element " + result, "failed in setting the value for " + result + " "});
    return own;
}

// For a result that is a record and not a list, so no item messages come between. The two helpers
// also nest: a survey option without its order fails first as an item of surveyOptions and then
// fails the whole vote information, which makes 1 + 4 + 2 = 7 messages.
Strings resultFailed(Strings own, const std::string &result)
{
    own.insert(own.end(),
        {"failed in building adb object for element " + result, "failed in setting the value for " + result + " "});
    return own;
}

// What is logged for an element that is there but yields no value. It applies to numbers, dates
// and flags without text, and also to optional texts marked nil with "1". An optional text that is
// simply empty, or marked nil with "true", is no failure and reads as an empty text. A user marked
// nil logs other messages, since it is read as an object of its own.
Strings textFailed(const std::string &field)
{
    return {"NULL value is set to a non nillable element " + field, "failed in setting the value for " + field + " "};
}

// The smallest link that can be read, with the optional addresses in `more`. They come last
// because the reader takes the fields in a fixed order, and they have to keep that order among
// themselves: an unknown element after the German address makes it give up on the Italian, Spanish
// and Swedish ones, which then read "unset".
std::string link(const std::string &name, const std::string &more = "")
{
    return element("linkURLInfo", element("linkName", name) + "<lastUpdate>2024-03-01T10:00:00Z</lastUpdate>" + more);
}

// The id is passed as text so that rows can try what is not a number. Digits are read as far as
// they go: "12" gives 12, "abc" gives 0 and " -7x" gives -7. Only an id without any text is
// refused, and that fails the whole list.
std::string localizedText(const std::string &id, const std::string &more = "")
{
    return element("localizedString", element("stringID", id) + more);
}

// Both flags in the order in which they are read. Leaving out the comment flag fails the whole
// list, even if an earlier option was complete. The case of the letters does not matter, so "TRUE"
// is true, while any other word tried here, such as "yes", reads as false without a failure.
const std::string kOptionFlags = "<exclusiveFlag>false</exclusiveFlag><commentFlag>false</commentFlag>";

// An option with order 1, both flags false and no texts unless `more` adds them. Option 1 reads 1
// 1 false false and six times unset. The row for large numbers writes its option out in full,
// since it needs another order too: only the low 16 bits are kept, so 40000 becomes 40000 - 65536
// = -25536 and 70000 becomes 70000 - 65536 = 4464.
std::string option(const std::string &id, const std::string &more = "")
{
    return element(
        "reviewOption", element("reviewOptionID", id) + "<optionOrder>1</optionOrder>" + kOptionFlags + more);
}

// The four fields in the order the reader asks for them. With the record count before the start
// date the read fails and reports the start date as missing, although it is there, and an unknown
// element in front of the user has the same effect on the user. Unknown elements after the last
// field do no harm.
const std::string kUserInfo = "<userID>3f2504e0-4f89-11d3-9a0c-0305e82c3301</userID>"
                              "<startDate>2019-06-01T00:00:00Z</startDate><recordCount>12345</recordCount>"
                              "<accuracyRate>98</accuracyRate>";

// Kept apart from the counts because the records per vote, and after them the optional survey
// address, belong in between. One row puts the address directly after the dates, and the reader
// then reports the records per vote as missing.
const std::string kVoteDates = "<surveyStartDate>2024-01-01T00:00:00Z</surveyStartDate>"
                               "<surveyEndDate>2024-12-31T23:59:59Z</surveyEndDate>";
// The four counts that follow the place of the survey address. Each has a different value, so two
// of them exchanged would show in the account. The row with an empty used count cannot use this
// text and spells its counts out.
const std::string kVoteCounts = "<userAvailableVoteCount>3</userAvailableVoteCount>"
                                "<userUsedVoteCount>2</userUsedVoteCount><userRecordCount>2500</userRecordCount>"
                                "<userRecordCountToNextVote>500</userRecordCountToNextVote>";

// A vote information holding `fields` in place of its question and
// description, then the rest, and `options` as its last element.
std::string voteInfoText(const std::string &fields, const std::string &options)
{
    // The order is fixed: question and description, dates, records per vote, counts, options. The
    // survey address is never written, so accounts of this text show "unset" in its place. Both
    // arguments may be empty, as question, description and options are optional; without an
    // options element the account ends in "unset", and with one that holds only white space it
    // ends in "[0]".
    return response("GetUserVoteInfo",
        element("GetUserVoteInfoResult",
            fields + kVoteDates + "<surveyRecordsPerVote>1000</surveyRecordsPerVote>" + kVoteCounts + options));
}

// The default gives the option the text A. Passing an empty string leaves the text element out,
// and passing an empty element keeps it without content; the three forms read 'A', unset and an
// empty text in quotes.
std::string surveyOptionText(const std::string &id, const std::string &more = "<surveyOption>A</surveyOption>")
{
    // Order 1 and 4 votes are the same for every option, so the accounts of several options differ
    // in number and text only, as in {1 'A' 1 4} {2 'A' 1 4}.
    return element("surveyOptionInfo",
        element("surveyOptionID", id) + more + "<optionOrder>1</optionOrder><voteCount>4</voteCount>");
}

// The account of the fixed part of voteInfoText: two dates, 1000 records per vote, "unset" for the
// survey address and the four counts. Dates gain milliseconds when written. A change to the dates,
// the counts or the 1000 in that text has to be repeated here.
const std::string kVoteFigures = "2024-01-01T00:00:00.000Z 2024-12-31T23:59:59.000Z 1000 unset 3 2 2500 500";

// Each row holds a name, the reply, how to read and describe it, whether the read succeeds, the
// account afterwards and, for a failure, the messages in order. Three rules explain most rows. An
// element out of place ends the reading of a list or record without an error of its own. What is
// optional and was not reached reads "unset". What is required and was not reached fails
// everything around it, so nothing of a partly read list remains. Numbers out of the 32-bit range
// are clamped, as 99999999999 to 2147483647.
const VUKAdbReadCase kResponseCases[] = {
    // Help links.
    {"LinksWithEveryAddress",
        response("GetQuorvikLinkURLs",
            element("GetQuorvikLinkURLsResult",
                link("Help",
                    "<linkURLEnglish>en</linkURLEnglish><linkURLFrench>fr</linkURLFrench>"
                    "<linkURLGerman>de</linkURLGerman><linkURLItalian>it</linkURLItalian>"
                    "<linkURLSpanish>es</linkURLSpanish><linkURLSwedish>sv</linkURLSwedish>")
                    + element("linkURLInfo",
                        "<lastUpdate>2023-11-15T08:30:00</lastUpdate><linkURLEnglish>a&amp;b</linkURLEnglish>"))),
        VUK_READ(GetQuorvikLinkURLsResponse, describe), true,
        "[2] {'Help' 2024-03-01T10:00:00.000Z 'en' 'fr' 'de' 'it' 'es' 'sv'} "
        "{unset 2023-11-15T08:30:00.000 'a&b' unset unset unset unset unset}"},
    {"NoLinkList", response("GetQuorvikLinkURLs", ""), VUK_READ(GetQuorvikLinkURLsResponse, describe), true, "unset"},
    {"EmptyLinkList", response("GetQuorvikLinkURLs", "<GetQuorvikLinkURLsResult/>"),
        VUK_READ(GetQuorvikLinkURLsResponse, describe), true, "[0]"},
    {"LinksBetweenWhiteSpaceUpToAnotherElement",
        response("GetQuorvikLinkURLs",
            element("GetQuorvikLinkURLsResult", "\n  " + link("A") + "\n  " + link("B") + "<other/>" + link("C"))),
        VUK_READ(GetQuorvikLinkURLsResponse, describe), true,
        "[2] {'A' 2024-03-01T10:00:00.000Z unset unset unset unset unset unset} "
        "{'B' 2024-03-01T10:00:00.000Z unset unset unset unset unset unset}"},
    {"LinkInTheKeyingNamespaceEndsTheList",
        response("GetQuorvikLinkURLs",
            element("GetQuorvikLinkURLsResult",
                "<linkURLInfo xmlns=\"" + kKeying + "\"><lastUpdate>2024-03-01T10:00:00Z</lastUpdate></linkURLInfo>"
                    + link("B"))),
        VUK_READ(GetQuorvikLinkURLsResponse, describe), true, "[0]"},
    {"LinkWithoutLastUpdate",
        response("GetQuorvikLinkURLs",
            element("GetQuorvikLinkURLsResult", link("A") + element("linkURLInfo", element("linkName", "B")))),
        VUK_READ(GetQuorvikLinkURLsResponse, describe), false, "unset",
        itemFailed(
            {"non nillable or minOuccrs != 0 element lastUpdate missing"}, "linkURLInfo", "GetQuorvikLinkURLsResult")},
    {"LinkWithAnEmptyLastUpdate",
        response("GetQuorvikLinkURLs", element("GetQuorvikLinkURLsResult", element("linkURLInfo", "<lastUpdate/>"))),
        VUK_READ(GetQuorvikLinkURLsResponse, describe), false, "unset",
        itemFailed(textFailed("lastUpdate"), "linkURLInfo", "GetQuorvikLinkURLsResult")},
    {"LinkWithALastUpdateThatIsNoDate",
        response("GetQuorvikLinkURLs",
            element("GetQuorvikLinkURLsResult", element("linkURLInfo", "<lastUpdate>yesterday</lastUpdate>"))),
        VUK_READ(GetQuorvikLinkURLsResponse, describe), false, "unset",
        itemFailed({"failed in building element lastUpdate ", "failed in setting the value for lastUpdate "},
            "linkURLInfo", "GetQuorvikLinkURLsResult")},
    {"AnotherElementAfterTheGermanAddressEndsTheLink",
        response("GetQuorvikLinkURLs",
            element("GetQuorvikLinkURLsResult",
                link("A",
                    "<linkURLEnglish>en</linkURLEnglish><linkURLFrench>fr</linkURLFrench>"
                    "<linkURLGerman>de</linkURLGerman><note/><linkURLItalian>it</linkURLItalian>"
                    "<linkURLSpanish>es</linkURLSpanish><linkURLSwedish>sv</linkURLSwedish>"))),
        VUK_READ(GetQuorvikLinkURLsResponse, describe), true,
        "[1] {'A' 2024-03-01T10:00:00.000Z 'en' 'fr' 'de' unset unset unset}"},
    {"LinkListAfterAnotherElementIsNotFound",
        response("GetQuorvikLinkURLs", "<other/>" + element("GetQuorvikLinkURLsResult", link("A"))),
        VUK_READ(GetQuorvikLinkURLsResponse, describe), true, "unset"},
    {"LinkResponseInTheKeyingNamespace", response("GetQuorvikLinkURLs", "", kKeying),
        VUK_READ(GetQuorvikLinkURLsResponse, describe), false, "unset",
        {"Failed in building adb object for GetQuorvikLinkURLsResponse : Expected "
         "GetQuorvikLinkURLsResponse|http://localhost/OstrelStatsService/ but returned "
         "GetQuorvikLinkURLsResponse|http://localhost/OstrelWebService"}},

    // Localized strings.
    {"StringIdsReadAsFarAsTheyAreDigits",
        response("GetLocalizedStrings",
            element("GetLocalizedStringsResult",
                localizedText("12", "<stringCode>news.title</stringCode><stringText>Fields &amp; forms</stringText>")
                    + localizedText("abc") + localizedText(" -7x"))),
        VUK_READ(GetLocalizedStringsResponse, describe), true,
        "[3] {12 'news.title' 'Fields & forms'} {0 unset unset} {-7 unset unset}"},
    {"StringWithoutId",
        response("GetLocalizedStrings",
            element("GetLocalizedStringsResult", element("localizedString", element("stringCode", "c")))),
        VUK_READ(GetLocalizedStringsResponse, describe), false, "unset",
        itemFailed({"non nillable or minOuccrs != 0 element stringID missing"}, "localizedString",
            "GetLocalizedStringsResult")},
    {"StringWithAnEmptyId", response("GetLocalizedStrings", element("GetLocalizedStringsResult", localizedText(""))),
        VUK_READ(GetLocalizedStringsResponse, describe), false, "unset",
        itemFailed(textFailed("stringID"), "localizedString", "GetLocalizedStringsResult")},
    {"TextsEmptyOrNilTrueReadEmpty",
        response("GetLocalizedStrings",
            element("GetLocalizedStringsResult", localizedText("1", "<stringCode/><stringText xsi:nil=\"true\"/>"))),
        VUK_READ(GetLocalizedStringsResponse, describe), true, "[1] {1 '' ''}"},
    {"TextWithoutContentMarkedNilOne",
        response("GetLocalizedStrings",
            element("GetLocalizedStringsResult", localizedText("1", "<stringCode xsi:nil=\"1\"/>"))),
        VUK_READ(GetLocalizedStringsResponse, describe), false, "unset",
        itemFailed(textFailed("stringCode"), "localizedString", "GetLocalizedStringsResult")},

    // Review options.
    {"OptionNumbersKeepTheirLow16Bits",
        response("GetReviewOptions",
            element("GetReviewOptionsResult",
                "<reviewOption><reviewOptionID>40000</reviewOptionID><optionOrder>70000</optionOrder>"
                "<exclusiveFlag>TRUE</exclusiveFlag><commentFlag>yes</commentFlag>"
                "<optionTextEnglish>Clear</optionTextEnglish><optionTextFrench>Net</optionTextFrench>"
                "<optionTextItalian/><optionTextSpanish>Claro</optionTextSpanish>"
                "<optionTextSwedish>Tydlig</optionTextSwedish></reviewOption>")),
        VUK_READ(GetReviewOptionsResponse, describe), true,
        "[1] {-25536 4464 true false 'Clear' 'Net' unset '' 'Claro' 'Tydlig'}"},
    {"OptionWithoutCommentFlagFailsTheList",
        response("GetReviewOptions",
            element("GetReviewOptionsResult",
                option("1")
                    + "<reviewOption><reviewOptionID>2</reviewOptionID><optionOrder>2</optionOrder>"
                      "<exclusiveFlag>false</exclusiveFlag></reviewOption>")),
        VUK_READ(GetReviewOptionsResponse, describe), false, "unset",
        itemFailed(
            {"non nillable or minOuccrs != 0 element commentFlag missing"}, "reviewOption", "GetReviewOptionsResult")},
    {"OptionTextMarkedNilOne",
        response("GetReviewOptions",
            element("GetReviewOptionsResult", option("1", "<optionTextEnglish xsi:nil=\"1\"></optionTextEnglish>"))),
        VUK_READ(GetReviewOptionsResponse, describe), false, "unset",
        itemFailed(textFailed("optionTextEnglish"), "reviewOption", "GetReviewOptionsResult")},
    {"AnotherElementBetweenOptionsEndsTheList",
        response("GetReviewOptions", element("GetReviewOptionsResult", option("1") + "<remark/>" + option("2"))),
        VUK_READ(GetReviewOptionsResponse, describe), true,
        "[1] {1 1 false false unset unset unset unset unset unset}"},
    {"NoOptionList", response("GetReviewOptions", ""), VUK_READ(GetReviewOptionsResponse, describe), true, "unset"},
    {"ReviewResultAfterAnotherElement",
        response("SubmitReview", "<other/><SubmitReviewResult>true</SubmitReviewResult>"),
        VUK_READ(SubmitReviewResponse, describe), false, "false",
        {"non nillable or minOuccrs != 0 element SubmitReviewResult missing"}},
    {"EmptyReviewResult", response("SubmitReview", "<SubmitReviewResult/>"), VUK_READ(SubmitReviewResponse, describe),
        false, "false", textFailed("SubmitReviewResult")},

    // User figures and roles.
    {"UserFiguresBetweenCommentsAndWhiteSpace",
        response("GetUserInfo",
            "<GetUserInfoResult><!-- figures -->\n <userID>3f2504e0-4f89-11d3-9a0c-0305e82c3301</userID>\n"
            " <startDate>2019-06-01T00:00:00+02:00</startDate><!-- so far --><recordCount>12abc</recordCount>"
            "<accuracyRate>x</accuracyRate><extra/></GetUserInfoResult>"),
        VUK_READ(GetUserInfoResponse, describe), true,
        "'3f2504e0-4f89-11d3-9a0c-0305e82c3301' 2019-05-31T22:00:00.000Z 12 0"},
    {"RecentUserFigures", response("GetUserInfoRecent", element("GetUserInfoRecentResult", kUserInfo)),
        VUK_READ(GetUserInfoRecentResponse, describe), true,
        "'3f2504e0-4f89-11d3-9a0c-0305e82c3301' 2019-06-01T00:00:00.000Z 12345 98"},
    {"UserFiguresWithoutFields", response("GetUserInfo", "<GetUserInfoResult/>"),
        VUK_READ(GetUserInfoResponse, describe), false, "unset",
        resultFailed({"non nillable or minOuccrs != 0 element userID missing"}, "GetUserInfoResult")},
    {"UserFiguresOutOfOrder",
        response("GetUserInfo",
            element("GetUserInfoResult",
                "<userID>u</userID><recordCount>1</recordCount><startDate>2019-06-01T00:00:00Z</startDate>"
                "<accuracyRate>1</accuracyRate>")),
        VUK_READ(GetUserInfoResponse, describe), false, "unset",
        resultFailed({"non nillable or minOuccrs != 0 element startDate missing"}, "GetUserInfoResult")},
    {"AnotherElementBeforeTheUser", response("GetUserInfo", element("GetUserInfoResult", "<note/>" + kUserInfo)),
        VUK_READ(GetUserInfoResponse, describe), false, "unset",
        resultFailed({"non nillable or minOuccrs != 0 element userID missing"}, "GetUserInfoResult")},
    {"RecordCountWithoutText",
        response("GetUserInfo",
            element("GetUserInfoResult",
                "<userID>u</userID><startDate>2019-06-01T00:00:00Z</startDate><recordCount/>"
                "<accuracyRate>1</accuracyRate>")),
        VUK_READ(GetUserInfoResponse, describe), false, "unset",
        resultFailed(textFailed("recordCount"), "GetUserInfoResult")},
    {"UserMarkedNil",
        response("GetUserInfo",
            element("GetUserInfoResult",
                "<userID xsi:nil=\"true\"/><startDate>2019-06-01T00:00:00Z</startDate><recordCount>1</recordCount>"
                "<accuracyRate>1</accuracyRate>")),
        VUK_READ(GetUserInfoResponse, describe), false, "unset",
        resultFailed({"NULL value is set to a non nillable element guid",
                         "failed in building adb object for element userID", "failed in setting the value for userID "},
            "GetUserInfoResult")},
    {"QualificationInAnyCase",
        response("DoesUserQualifyAsArbitrator",
            "<DoesUserQualifyAsArbitratorResult>True</DoesUserQualifyAsArbitratorResult>"),
        VUK_READ(DoesUserQualifyAsArbitratorResponse, describe), true, "true"},
    {"QualificationMarkedNil",
        response("DoesUserQualifyAsArbitrator", "<DoesUserQualifyAsArbitratorResult xsi:nil=\"true\"/>"),
        VUK_READ(DoesUserQualifyAsArbitratorResponse, describe), false, "false",
        textFailed("DoesUserQualifyAsArbitratorResult")},
    {"ThresholdOutOfRangeIsClamped",
        response("GetActivityBadgeThreshold",
            "<GetActivityBadgeThresholdResult>99999999999</GetActivityBadgeThresholdResult>"),
        VUK_READ(GetActivityBadgeThresholdResponse, describe), true, "2147483647"},
    {"AnyElementIsTheEmptyRoleResponse", "<Other xmlns=\"urn:other\"><x/></Other>",
        VUK_READ(SetUserRoleResponse, describe), true, ""},

    // Votes.
    {"VoteInformationWithItsOptions",
        voteInfoText("<surveyQuestion>Which set next?</surveyQuestion><surveyDescription>Vote</surveyDescription>",
            "<surveyOptions>" + surveyOptionText("11") + surveyOptionText("12", "")
                + surveyOptionText("13", "<surveyOption/>") + "</surveyOptions>"),
        VUK_READ(GetUserVoteInfoResponse, describe), true,
        "'Which set next?' 'Vote' " + kVoteFigures + " [3] {11 'A' 1 4} {12 unset 1 4} {13 '' 1 4}"},
    {"VoteInformationWithoutOptions", voteInfoText("", ""), VUK_READ(GetUserVoteInfoResponse, describe), true,
        "unset unset " + kVoteFigures + " unset"},
    {"OptionsHoldingOnlyText", voteInfoText("", "<surveyOptions>\n  </surveyOptions>"),
        VUK_READ(GetUserVoteInfoResponse, describe), true, "unset unset " + kVoteFigures + " [0]"},
    {"OptionsUpToAnotherElement",
        voteInfoText("",
            "<surveyOptions>" + surveyOptionText("1") + surveyOptionText("2") + surveyOptionText("3") + "<other/>"
                + surveyOptionText("4") + "</surveyOptions>"),
        VUK_READ(GetUserVoteInfoResponse, describe), true,
        "unset unset " + kVoteFigures + " [3] {1 'A' 1 4} {2 'A' 1 4} {3 'A' 1 4}"},
    {"OptionWithoutOrder",
        voteInfoText("",
            "<surveyOptions><surveyOptionInfo><surveyOptionID>1</surveyOptionID><voteCount>4</voteCount>"
            "</surveyOptionInfo></surveyOptions>"),
        VUK_READ(GetUserVoteInfoResponse, describe), false, "unset",
        resultFailed(itemFailed({"non nillable or minOuccrs != 0 element optionOrder missing"}, "surveyOptionInfo",
                         "surveyOptions"),
            "GetUserVoteInfoResult")},
    {"QuestionMarkedNilOne", voteInfoText("<surveyQuestion xsi:nil=\"1\"/>", ""),
        VUK_READ(GetUserVoteInfoResponse, describe), false, "unset",
        resultFailed(textFailed("surveyQuestion"), "GetUserVoteInfoResult")},
    {"QuestionMarkedNilTrue", voteInfoText("<surveyQuestion xsi:nil=\"true\"/>", ""),
        VUK_READ(GetUserVoteInfoResponse, describe), true, "'' unset " + kVoteFigures + " unset"},
    {"VoteInformationWithoutStartDate",
        response("GetUserVoteInfo",
            element("GetUserVoteInfoResult",
                "<surveyEndDate>2024-12-31T23:59:59Z</surveyEndDate><surveyRecordsPerVote>1</surveyRecordsPerVote>"
                    + kVoteCounts)),
        VUK_READ(GetUserVoteInfoResponse, describe), false, "unset",
        resultFailed({"non nillable or minOuccrs != 0 element surveyStartDate missing"}, "GetUserVoteInfoResult")},
    {"SurveyAddressBeforeRecordsPerVote",
        response("GetUserVoteInfo",
            element("GetUserVoteInfoResult",
                kVoteDates + "<surveyURL>u</surveyURL><surveyRecordsPerVote>1</surveyRecordsPerVote>" + kVoteCounts)),
        VUK_READ(GetUserVoteInfoResponse, describe), false, "unset",
        resultFailed({"non nillable or minOuccrs != 0 element surveyRecordsPerVote missing"}, "GetUserVoteInfoResult")},
    {"EmptyUsedVoteCount",
        response("GetUserVoteInfo",
            element("GetUserVoteInfoResult",
                kVoteDates
                    + "<surveyRecordsPerVote>1</surveyRecordsPerVote><userAvailableVoteCount>3</userAvailableVoteCount>"
                      "<userUsedVoteCount/><userRecordCount>1</userRecordCount>"
                      "<userRecordCountToNextVote>1</userRecordCountToNextVote>")),
        VUK_READ(GetUserVoteInfoResponse, describe), false, "unset",
        resultFailed(textFailed("userUsedVoteCount"), "GetUserVoteInfoResult")},
    {"VoteAcceptedInAnyCase", response("SubmitUserVote", "<SubmitUserVoteResult>TRUE</SubmitUserVoteResult>"),
        VUK_READ(SubmitUserVoteResponse, describe), true, "true"},
    {"VoteResultAfterAnotherElement",
        response("SubmitUserVote", "<x/><SubmitUserVoteResult>true</SubmitUserVoteResult>"),
        VUK_READ(SubmitUserVoteResponse, describe), false, "false",
        {"non nillable or minOuccrs != 0 element SubmitUserVoteResult missing"}},

    // Service addresses and versions.
    {"VersionEscaped", response("GetVersion", "<GetVersionResult>1.0 &amp; &lt;beta&gt;</GetVersionResult>"),
        VUK_READ(GetVersionResponse, describe), true, "'1.0 & <beta>'"},
    {"NoVersion", response("GetVersion", ""), VUK_READ(GetVersionResponse, describe), true, "unset"},
    {"EmptyVersion", response("GetVersion", "<GetVersionResult/>"), VUK_READ(GetVersionResponse, describe), true, "''"},
    {"VersionMarkedNilOne", response("GetVersion", "<GetVersionResult xsi:nil=\"1\"/>"),
        VUK_READ(GetVersionResponse, describe), false, "unset", textFailed("GetVersionResult")},
    {"VersionMarkedNilTrue", response("GetVersion", "<GetVersionResult xsi:nil=\"true\"/>"),
        VUK_READ(GetVersionResponse, describe), true, "''"},
    {"VersionAfterAnotherElement", response("GetVersion", "<x/><GetVersionResult>1.0</GetVersionResult>"),
        VUK_READ(GetVersionResponse, describe), true, "unset"},
};

// Adds nothing to the base class; it gives these tests a suite name of their own.
class VUKAdbStatisticsResponseTest : public VUKAdbTest { };

TEST_F(VUKAdbStatisticsResponseTest, ReadsWhatTheServiceMaySendAndLogsWhatItRefuses)
{
    // Rows that succeed list no messages, so the table covers the quiet cases as well as the
    // logged ones.
    expectReads(kResponseCases);
}

// The client counts a response's list without looking whether there is
// one: no list counts -1 (and reports the null array in the environment),
// a list without items 0.
TEST_F(VUKAdbStatisticsResponseTest, ListsCountMinusOneWhenAbsentAndZeroWhenEmpty)
{
    // Both trees are held for the whole test, because the loop below only borrows their root
    // pointers.
    const auto absent = parse(response("GetReviewOptions", ""));
    // The line break makes the result an element with content but without items, which must count
    // like a completely empty one.
    const auto empty = parse(response("GetReviewOptions", "<GetReviewOptionsResult>\n</GetReviewOptionsResult>"));
    // Stops the test if either reply could not be parsed, before a null root is handed to the
    // reader.
    ASSERT_TRUE(absent && empty);
    // The absent list comes first on purpose of the checks below: it leaves an error in the
    // environment, and the second pass has to start without it.
    for (const auto &[root, count] : {std::pair{absent.get(), -1}, std::pair{empty.get(), 0}}) {
        // The environment keeps its last error. Without this the null parameter reported in the
        // first pass could still be there when the second pass expects 0.
        env->clearError();
        adb_GetReviewOptionsResponse_t *options = adb_GetReviewOptionsResponse_create(env);
        // The reader takes the address of the node pointer, and the one from the loop is const, so
        // it gets a local copy.
        VUKSoapNode *node = root;
        // Succeeds in both passes, since a response without its list is valid. The difference only
        // shows in the getter.
        ASSERT_EQ(adb_GetReviewOptionsResponse_deserialize(options, env, &node, nullptr, false), kSuccess);
        // Null in the first pass and an array without items in the second. It is lent by the
        // response, so it is not freed here and must not be used once the response is gone.
        adb_ArrayOfReviewOption_t *list = adb_GetReviewOptionsResponse_get_GetReviewOptionsResult(options, env);
        // Called with a null list in the first pass on purpose. The -1 is harmless to a loop that
        // counts up from 0, which runs no more often than for an empty list, but code that
        // compares the count with 0 sees a difference.
        EXPECT_EQ(adb_ArrayOfReviewOption_sizeof_reviewOption(list, env), count);
        // Has to follow the count directly, because it is the count of a null list that sets this
        // error; reading the reply left none.
        EXPECT_EQ(env->errorNumber(), count < 0 ? static_cast<int>(VUKSoapErrorCode::InvalidNullParameter) : 0);
        // The nil check is made on an existing array only, so the first pass skips it.
        if (list) {
            // An array without items reports itself as nil even though its element was in the
            // reply, so nil does not mean that the list was absent.
            EXPECT_TRUE(adb_ArrayOfReviewOption_is_reviewOption_nil(list, env));
        }
        // Comes after the last use of the list, which is freed along with the response.
        adb_GetReviewOptionsResponse_free(options, env);
    }
    // Counting a null list reports to the environment alone, so the log stays empty in both
    // passes.
    EXPECT_EQ(logged(), Strings{});
}

} // namespace
