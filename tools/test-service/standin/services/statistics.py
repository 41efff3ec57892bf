"""The statistics service OstrelStatsWebService: its 45 operations, its
paths, and canned replies for the operations that answer one text. Its
policy asks for no credentials, so requests must carry none."""
from standin.services.keying import KEYING_NAMESPACE, STATISTICS_NAMESPACE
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
    canned = {name: "<%sResult>%s</%sResult>" % (name, value, name) for name, value in TEXT_RESULTS.items()}
