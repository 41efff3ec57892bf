"""The statistics service OstrelStatsWebService: its 45 operations, its
paths, the parameters of the operations the client sends (each request is
checked against them) and canned replies for all operations. Its policy
asks for no credentials, so requests must carry none."""
from standin import parameters
from standin.parameters import boolean, guid, integer, Items, one_of, optional, required, text
from standin.services import keying
from standin.services.keying import KEYING_NAMESPACE, STATISTICS_NAMESPACE, USER_GUID
from standin.services.soap_service import SoapService

TEXT_RESULTS = {
    "GetLiveUpdateUrl": "https://keying.quorvik.org/update",
    "GetLiveWsUrl": "https://keying.quorvik.org/ostrelwebservice/ostrelwebservice.asmx",
    "GetRequiredVersion": "1.0",
    "GetStagingUpdateUrl": "https://staging.quorvik.org/update",
    "GetStagingWsUrl": "https://staging.quorvik.org/ws/Ostrel",
    "GetStatsFolder": "stats",
    "GetVendorNewsUrl": "https://keying.quorvik.org/news",
    "GetVendorUpdateUrl": "https://keying.quorvik.org/vendor-update",
    "GetVersion": "1.0",
}

LINKS = ("<linkURLInfo><linkName>KeyingHelp</linkName><lastUpdate>2024-03-01T10:00:00Z</lastUpdate>"
         "<linkURLEnglish>https://help.quorvik.org/en/keying</linkURLEnglish>"
         "<linkURLFrench>https://help.quorvik.org/fr/keying</linkURLFrench>"
         "<linkURLGerman>https://help.quorvik.org/de/keying</linkURLGerman>"
         "<linkURLItalian>https://help.quorvik.org/it/keying</linkURLItalian>"
         "<linkURLSpanish>https://help.quorvik.org/es/keying</linkURLSpanish>"
         "<linkURLSwedish>https://help.quorvik.org/sv/keying</linkURLSwedish></linkURLInfo>"
         "<linkURLInfo><linkName>Forum</linkName><lastUpdate>2023-11-15T08:30:00</lastUpdate>"
         "<linkURLEnglish>https://forum.quorvik.org/?a=1&amp;b=2</linkURLEnglish></linkURLInfo>")

LOCALIZED_STRINGS = ("<localizedString><stringID>1</stringID><stringCode>news.title</stringCode>"
                     "<stringText>What's new</stringText></localizedString>"
                     "<localizedString><stringID>2</stringID><stringCode>news.body</stringCode>"
                     "<stringText>Fields &amp; forms</stringText></localizedString>")

REVIEW_OPTIONS = ("<reviewOption><reviewOptionID>1</reviewOptionID><optionOrder>1</optionOrder>"
                  "<exclusiveFlag>true</exclusiveFlag><commentFlag>false</commentFlag>"
                  "<optionTextEnglish>Clear images</optionTextEnglish>"
                  "<optionTextFrench>Images nettes</optionTextFrench>"
                  "<optionTextGerman>Klare Bilder</optionTextGerman>"
                  "<optionTextItalian>Immagini nitide</optionTextItalian>"
                  "<optionTextSpanish>Imágenes claras</optionTextSpanish>"
                  "<optionTextSwedish>Tydliga bilder</optionTextSwedish></reviewOption>"
                  "<reviewOption><reviewOptionID>7</reviewOptionID><optionOrder>2</optionOrder>"
                  "<exclusiveFlag>false</exclusiveFlag><commentFlag>true</commentFlag>"
                  "<optionTextEnglish>Other</optionTextEnglish></reviewOption>")

USER_INFO = ("<userID>%s</userID><startDate>2019-06-01T00:00:00Z</startDate>"
             "<recordCount>%d</recordCount><accuracyRate>%d</accuracyRate>")

USER_VOTE_INFO = ("<surveyQuestion>Which record set next?</surveyQuestion>"
                  "<surveyDescription>Vote with your records</surveyDescription>"
                  "<surveyStartDate>2024-01-01T00:00:00Z</surveyStartDate>"
                  "<surveyEndDate>2024-12-31T23:59:59Z</surveyEndDate>"
                  "<surveyRecordsPerVote>1000</surveyRecordsPerVote>"
                  "<surveyURL>https://keying.quorvik.org/vote</surveyURL>"
                  "<userAvailableVoteCount>3</userAvailableVoteCount><userUsedVoteCount>2</userUsedVoteCount>"
                  "<userRecordCount>2500</userRecordCount><userRecordCountToNextVote>500</userRecordCountToNextVote>"
                  "<surveyOptions><surveyOptionInfo><surveyOptionID>11</surveyOptionID>"
                  "<surveyOption>Parish registers</surveyOption><optionOrder>1</optionOrder>"
                  "<voteCount>40</voteCount></surveyOptionInfo><surveyOptionInfo><surveyOptionID>12</surveyOptionID>"
                  "<surveyOption>Census 1900</surveyOption><optionOrder>2</optionOrder>"
                  "<voteCount>25</voteCount></surveyOptionInfo></surveyOptions>")

CANNED = dict({name: "<%sResult>%s</%sResult>" % (name, value, name) for name, value in TEXT_RESULTS.items()}, **{
    "GetQuorvikLinkURLs": "<GetQuorvikLinkURLsResult>%s</GetQuorvikLinkURLsResult>" % LINKS,
    "GetLocalizedStrings": "<GetLocalizedStringsResult>%s</GetLocalizedStringsResult>" % LOCALIZED_STRINGS,
    "GetReviewOptions": "<GetReviewOptionsResult>%s</GetReviewOptionsResult>" % REVIEW_OPTIONS,
    "SubmitReview": "<SubmitReviewResult>true</SubmitReviewResult>",
    "DoesUserQualifyAsArbitrator": "<DoesUserQualifyAsArbitratorResult>true</DoesUserQualifyAsArbitratorResult>",
    "GetActivityBadgeThreshold": "<GetActivityBadgeThresholdResult>500</GetActivityBadgeThresholdResult>",
    "GetUserInfo": "<GetUserInfoResult>%s</GetUserInfoResult>" % (USER_INFO % (USER_GUID, 12345, 98)),
    "GetUserInfoRecent": "<GetUserInfoRecentResult>%s</GetUserInfoRecentResult>" % (USER_INFO % (USER_GUID, 321, 97)),
    "SetUserRole": "",
    "GetUserVoteInfo": "<GetUserVoteInfoResult>%s</GetUserVoteInfoResult>" % USER_VOTE_INFO,
    "SubmitUserVote": "<SubmitUserVoteResult>true</SubmitUserVoteResult>",
    # The keying service's message types answer as the keying service does.
    "GetUserRole": keying.CANNED["GetUserRole"],
    "GetAvailableProjects": keying.CANNED["GetAvailableProjects"],
})

# ---- the operations the client never sends; the library's stub can call them ----

PROJECT_INFO = ("<projectInfo><projectID>P100</projectID><projectName>Parish registers</projectName>"
                "<keyedRecords>9000000000</keyedRecords><arbitratedRecords>1200</arbitratedRecords>"
                "<projectStatus>Active</projectStatus><percentComplete>37.5</percentComplete>"
                "<accuracyRate>97</accuracyRate><difficulty>2</difficulty><priority>1</priority>"
                "<gpidList>12,14</gpidList><DBID>42</DBID>"
                "<messageBoardURL>https://forum.quorvik.org/p100</messageBoardURL></projectInfo>")
USER_STATS = ("<role>Keyer</role><keyerStartDate>2019-06-01T00:00:00Z</keyerStartDate>"
              "<arbitratorStartDate>2020-01-15T00:00:00Z</arbitratorStartDate>"
              "<recordsKeyedRecent>321</recordsKeyedRecent><accuracyRecent>97</accuracyRecent>"
              "<recordsKeyedTotal>12345</recordsKeyedTotal><accuracyTotal>98</accuracyTotal>"
              "<recordsArbitratedRecent>12</recordsArbitratedRecent>"
              "<recordsArbitratedTotal>345</recordsArbitratedTotal>")
# The user lists are the keying service's array of texts: keying "string" items.
USER_NAMES = "".join('<string xmlns="%s">%s</string>' % (KEYING_NAMESPACE, name) for name in ("tester", "reviewer"))
BATCH_INFO = ("<batchInfo><batchID>4711</batchID><batchName>Parish 4711</batchName>"
              "<checkOut>2024-03-01T10:00:00Z</checkOut><Expiration>2024-03-08T10:00:00Z</Expiration>"
              "<projectID>P100</projectID><projectName>Parish registers</projectName>"
              "<projectStatus>Active</projectStatus><projectPercentComplete>37.5</projectPercentComplete>"
              "<difficulty>2</difficulty></batchInfo>")
REVIEW_RESULTS = ("<reviewResult><optionTextShort>Clear</optionTextShort><optionFrequency>0.75</optionFrequency>"
                  "</reviewResult><reviewResult><optionFrequency>0.25</optionFrequency></reviewResult>")
QUALITY_STATISTICS = ("<qualityStatistics><imageSetName>Parish 4711</imageSetName><projectID>P100</projectID>"
                      "<keyerImageSetID>4711</keyerImageSetID><reviewerImageSetID>4712</reviewerImageSetID>"
                      "<keyDate>2024-03-01T10:00:00Z</keyDate><reviewDate>2024-03-02T10:00:00Z</reviewDate>"
                      "<keyerName>tester</keyerName><reviewerName>reviewer</reviewerName>"
                      "<fieldCount>120</fieldCount><failedFieldCount>3</failedFieldCount>"
                      "<fieldAccuracy>97.5</fieldAccuracy><charAccuracy>99.25</charAccuracy></qualityStatistics>")
FAILED_FIELDS = ("<failedField><imageNumber>2</imageNumber><fieldName>Surname</fieldName>"
                 "<keyedData>Smyth</keyedData><correctedData>Smith</correctedData><diffCount>1</diffCount>"
                 "</failedField>")
IMAGE_SET_STATISTICS = ("<imageSetStatistics><imageSetName>Parish 4711</imageSetName><imageSetID>4711</imageSetID>"
                        "<projectID>P100</projectID><imageCount>3</imageCount>"
                        "<startDate>2024-03-01T10:00:00Z</startDate><endDate>2024-03-01T11:30:00Z</endDate>"
                        "<stepType>1</stepType><userName>tester</userName><duration>5400</duration>"
                        "<recordCount>60</recordCount><charCount>2400</charCount><keyCount>2600</keyCount>"
                        "</imageSetStatistics>")


def _result(operation, content):
    return "<%sResult>%s</%sResult>" % (operation, content, operation)


CANNED.update({operation: _result(operation, PROJECT_INFO) for operation in (
    "GetUserProjectInfo", "GetCompletedProjects", "GetUnAvailableProjectsForUser", "GetAvailableProjectsForEveryone",
    "GetAvailableProjectsForUser", "GetAvailableProjectsInRegionForEveryone", "GetAvailableProjectsInRegionForUser")})
CANNED.update({operation: _result(operation, "<userInfo>%s</userInfo>" % (USER_INFO % (USER_GUID, 12345, 98)))
               for operation in ("GetTopUsers", "GetTopProjectUsers")})
CANNED.update({operation: _result(operation, USER_NAMES) + "<count>2</count>"
               for operation in ("GetUserList", "GetProjectUserList", "GetCurrentProjectUserList")})
CANNED.update({operation: _result(operation, USER_STATS) for operation in ("GetUserStats", "GetUserStatsForProject")})
CANNED.update({operation: _result(operation, "true") for operation in ("HasUserDownloaded", "IsUserTopQuality")})
CANNED.update({
    "GetProjectInfo": _result("GetProjectInfo", PROJECT_INFO[len("<projectInfo>"):-len("</projectInfo>")]),
    # The answer lies in the keying namespace, as the keying service gives it.
    "LogEvent": keying.CANNED["LogEvent"],
    "GetUserBatchInfo": _result("GetUserBatchInfo", BATCH_INFO),
    "GetReviewResultsForProject": _result("GetReviewResultsForProject", REVIEW_RESULTS),
    "GetQualityStatistics": _result("GetQualityStatistics", QUALITY_STATISTICS),
    "GetFailedFields": _result("GetFailedFields", FAILED_FIELDS),
    "GetImageSetStatistics": _result("GetImageSetStatistics", IMAGE_SET_STATISTICS),
})

# The parameters of the operations the client sends, in message order.
USER_AND_ARBITER = [required("arbiter", boolean), required("userID", guid)]
PARAMETERS = dict({name: [] for name in TEXT_RESULTS}, **{
    "GetQuorvikLinkURLs": [],
    "GetLocalizedStrings": [optional("languageCode", text), optional("productCode", text),
                            optional("featureCode", text)],
    "GetReviewOptions": [optional("projectID", text)],
    "SubmitReview": [required("userID", guid), required("batchID", integer(64)),
                     optional("reviewResponses", Items("reviewResponse", [required("reviewOptionID", integer(16)),
                                                                          optional("comment", text)]))],
    "DoesUserQualifyAsArbitrator": [required("userID", guid)],
    "GetActivityBadgeThreshold": [],
    "GetUserInfo": USER_AND_ARBITER,
    "GetUserInfoRecent": USER_AND_ARBITER,
    "SetUserRole": [required("userID", guid), required("role", one_of("None", "Keyer", "Reviewer"))],
    "GetUserVoteInfo": [required("userID", guid)],
    "SubmitUserVote": [required("userID", guid), required("optionID", integer(32)), required("voteCount", integer(32))],
    # The keying service's message types, in the keying namespace.
    "GetUserRole": [],
    "GetAvailableProjects": [optional("LanguageCode", text)],
})


class StatisticsService(SoapService):
    name = "OstrelStatsWebService"
    namespace = STATISTICS_NAMESPACE
    paths = ("/ostrelstatswebservice/ostrelstatswebservice.asmx", "/ws/OstrelStats")
    operations = (
        "GetStagingUpdateUrl", "DoesUserQualifyAsArbitrator", "GetLiveUpdateUrl", "GetAvailableProjectsForEveryone",
        "GetAvailableProjectsInRegionForUser", "GetStagingWsUrl", "GetTopProjectUsers", "GetUserProjectInfo",
        "LogEvent", "IsUserTopQuality", "GetCompletedProjects", "GetAvailableProjectsInRegionForEveryone",
        "GetTopUsers", "GetVersion", "GetUnAvailableProjectsForUser", "GetLocalizedStrings", "GetQualityStatistics",
        "GetUserInfoRecent", "GetRequiredVersion", "GetActivityBadgeThreshold", "GetUserStatsForProject",
        "GetUserBatchInfo", "GetUserRole", "GetLiveWsUrl", "GetFailedFields", "GetImageSetStatistics",
        "GetQuorvikLinkURLs", "HasUserDownloaded", "SubmitReview", "GetCurrentProjectUserList", "GetReviewOptions",
        "GetProjectInfo", "GetUserList", "GetStatsFolder", "GetAvailableProjects", "GetReviewResultsForProject",
        "SetUserRole", "GetVendorUpdateUrl", "GetUserInfo", "GetVendorNewsUrl", "SubmitUserVote", "GetUserVoteInfo",
        "GetAvailableProjectsForUser", "GetProjectUserList", "GetUserStats",
    )
    # Operations that exchange the keying service's message types.
    request_namespaces = {"GetUserRole": KEYING_NAMESPACE, "GetAvailableProjects": KEYING_NAMESPACE}
    response_namespaces = {"GetUserRole": KEYING_NAMESPACE, "GetAvailableProjects": KEYING_NAMESPACE,
                           "LogEvent": KEYING_NAMESPACE}
    canned = CANNED

    def check_parameters(self, operation, element, problems):
        if operation in PARAMETERS:
            parameters.check(element, PARAMETERS[operation], self.request_namespace(operation), problems)
