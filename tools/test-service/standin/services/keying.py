"""The keying service OstrelWebService: its 37 operations, its paths (the
production path and the staging alias), and canned replies for all of them. Requests must carry the username token of an
account the stand-in knows (see standin/accounts.py)."""
import base64

from standin.services.soap_service import SoapService

KEYING_NAMESPACE = "http://localhost/OstrelWebService"
STATISTICS_NAMESPACE = "http://localhost/OstrelStatsService/"

USER_GUID = "3f2504e0-4f89-11d3-9a0c-0305e82c3301"


def _base64(data):
    return base64.b64encode(data).decode("ascii")


def _strings(items):
    return "".join("<string>%s</string>" % item for item in items)


BATCH_FIELDS = ("<batchID>4711</batchID><batchName>Parish 4711</batchName><keyer>Keyer</keyer>"
                "<status>Ready</status><expirationDate>2030-01-31T12:00:00Z</expirationDate>"
                "<projectID>P100</projectID><projectName>Parish registers</projectName>"
                "<documentCount>3</documentCount><imagePath>images/4711</imagePath>")

PROJECT_RECORD = ("<ProjectRecord><projectID>P100</projectID><projName>Parish registers</projName>"
                  "<projDescription>Baptisms 1850-1870</projDescription><documentLanguage>en</documentLanguage>"
                  "<numberOfBatchesToKey>12</numberOfBatchesToKey>"
                  "<numberOfBatchesToArbitrate>2</numberOfBatchesToArbitrate>"
                  "<numberOfBatchesToReview>4</numberOfBatchesToReview><percentComplete>37.5</percentComplete>"
                  "<difficulty>2</difficulty><locationCodes>US,CA</locationCodes></ProjectRecord>")

CANCEL_RECORD = ("<CancelBatchRecord><batchInstanceID>4712</batchInstanceID><batchName>Parish 4712</batchName>"
                 "<projectID>P100</projectID><projectName>Parish registers</projectName><keyer>Keyer</keyer>"
                 "<cancelCount>1</cancelCount><explanation>Expired</explanation>"
                 "<documentLanguage>en</documentLanguage><percentComplete>50</percentComplete>"
                 "<difficulty>2</difficulty></CancelBatchRecord>")

CANNED = {
    "GetConfigFilenameList": "<GetConfigFilenameListResult>%s</GetConfigFilenameListResult><errCode>0</errCode>"
                             % _strings(["P100_config.xml.gz", "reviewanswers.xml"]),
    "DownloadDictionary": "<DownloadDictionaryResult>%s</DownloadDictionaryResult><errCode>0</errCode>"
                          % _base64(b"<Dictionary/>"),
    "CancelBatch": "<errCode>0</errCode>",
    "GetMaxBatchesAllowed": "<GetMaxBatchesAllowedResult>5</GetMaxBatchesAllowedResult>",
    "GetUserRole": "<GetUserRoleResult>Keyer</GetUserRoleResult><errCode>0</errCode>",
    "UploadBatchStats": "<UploadBatchStatsResult>true</UploadBatchStatsResult><errCode>0</errCode>",
    "GetSpecificBatch": "<GetSpecificBatchResult>%s</GetSpecificBatchResult><errorCode>0</errorCode>" % BATCH_FIELDS,
    "GetBatch": "<GetBatchResult>%s</GetBatchResult><errorCode>0</errorCode>" % BATCH_FIELDS,
    "CompleteBatch": "<errCode>0</errCode>",
    "DownloadDataFile": "<DownloadDataFileResult>%s</DownloadDataFileResult><errCode>0</errCode>"
                        % _base64(b"image bytes of page 1"),
    "GetAvailableProjects": "<GetAvailableProjectsResult>%s</GetAvailableProjectsResult><errCode>0</errCode>"
                            % PROJECT_RECORD,
    "GetConfigVersion": "<GetConfigVersionResult>3</GetConfigVersionResult>",
    "GetImageFileList": "<GetImageFileListResult>%s</GetImageFileListResult><errCode>0</errCode>"
                        % _strings(["0001.tif", "0002.tif", "0003.tif"]),
    "DownloadFileFromConfigFolder": "<DownloadFileFromConfigFolderResult>%s</DownloadFileFromConfigFolderResult>"
                                    "<errCode>0</errCode>" % _base64(b"<instructions/>"),
    "UploadBatchData": "<UploadBatchDataResult>true</UploadBatchDataResult><errCode>0</errCode>",
    "GetCountryCode": "<GetCountryCodeResult>US</GetCountryCodeResult><errCode>0</errCode>",
    "RejectBatch": "<errCode>0</errCode>",
    "SetTCAcceptedDate3": "<errCode>0</errCode>",
    "GetStartNowBatch": "<GetStartNowBatchResult>%s<documentLanguage>en</documentLanguage>"
                        "<percentComplete>12.5</percentComplete><difficulty>1</difficulty></GetStartNowBatchResult>"
                        "<errorCode>0</errorCode>" % BATCH_FIELDS,
    "LogQVVersion": "<errCode>0</errCode>",
    "GetSocietyListForProject": "<GetSocietyListForProjectResult>%s</GetSocietyListForProjectResult>"
                                "<errCode>0</errCode>" % _strings(["Genealogical Society", "Historical Society"]),
    "GetCancelledBatches": "<GetCancelledBatchesResult>%s</GetCancelledBatchesResult><errorCode>0</errorCode>"
                           % CANCEL_RECORD,
    "GetSymKey": "<GetSymKeyResult>%s</GetSymKeyResult>" % _base64(bytes(range(16))),
    "SetCountryCode": "<errCode>0</errCode>",
    "SetUserSocietyForProject": "<errCode>0</errCode>",
    "GetUserGuid": "<GetUserGuidResult>%s</GetUserGuidResult>" % USER_GUID,
    "TCAccepted": "<TCAcceptedResult>true</TCAcceptedResult><errCode>0</errCode>",
    "GetInitVector": "<GetInitVectorResult>%s</GetInitVectorResult>" % _base64(bytes(range(16, 32))),
}

PROJECT_RECORD3 = ("<ProjectRecord3><projectID>P100</projectID><projName>Parish registers</projName>"
                   "<projDescription>Baptisms 1850-1870</projDescription><documentLanguage>en</documentLanguage>"
                   "<numberOfBatchesToKey>12</numberOfBatchesToKey>"
                   "<numberOfBatchesToArbitrate>2</numberOfBatchesToArbitrate><percentComplete>37.5</percentComplete>"
                   "<difficulty>2</difficulty><locationCodes>US,CA</locationCodes></ProjectRecord3>")

# The operations the client never sends; the library's stub can call them.
CANNED.update({
    "GetDocumentLanguage": "<GetDocumentLanguageResult>en</GetDocumentLanguageResult>",
    "GetTCAcceptedDate": "<GetTCAcceptedDateResult>2023-05-04T10:20:30Z</GetTCAcceptedDateResult><errCode>0</errCode>",
    "SetTCAcceptedDate": "<errCode>0</errCode>",
    "LogEvent": "<errCode>0</errCode>",
    "DownloadConfig": "<DownloadConfigResult>%s</DownloadConfigResult><errCode>0</errCode>" % _base64(b"<Config/>"),
    "SetTCAcceptedDate2": "<errCode>0</errCode>",
    "DownloadBatchFile": "<DownloadBatchFileResult>%s</DownloadBatchFileResult><errCode>0</errCode>"
                         % _base64(b"<Batch/>"),
    "SaveFieldEdits": "<errCode>0</errCode>",
    "GetAvailableProjects3": "<GetAvailableProjects3Result>%s</GetAvailableProjects3Result><errCode>0</errCode>"
                             % PROJECT_RECORD3,
})


class KeyingService(SoapService):
    name = "OstrelWebService"
    namespace = KEYING_NAMESPACE
    paths = ("/ostrelwebservice/ostrelwebservice.asmx", "/ws/Ostrel")
    operations = (
        "GetConfigFilenameList", "DownloadDictionary", "CancelBatch", "GetMaxBatchesAllowed", "GetDocumentLanguage",
        "GetUserRole", "GetTCAcceptedDate", "UploadBatchStats", "GetSpecificBatch", "GetBatch", "CompleteBatch",
        "DownloadDataFile", "GetAvailableProjects", "SetTCAcceptedDate", "LogEvent", "DownloadConfig",
        "GetConfigVersion", "SetTCAcceptedDate2", "GetImageFileList", "DownloadFileFromConfigFolder",
        "UploadBatchData", "GetCountryCode", "RejectBatch", "DownloadBatchFile", "SetTCAcceptedDate3",
        "GetStartNowBatch", "LogQVVersion", "SaveFieldEdits", "GetSocietyListForProject", "GetCancelledBatches",
        "GetSymKey", "SetCountryCode", "GetAvailableProjects3", "SetUserSocietyForProject", "GetUserGuid",
        "TCAccepted", "GetInitVector",
    )
    # One message type per name across both services: LogEvent's request is
    # the statistics service's element.
    request_namespaces = {"LogEvent": STATISTICS_NAMESPACE}
    canned = CANNED
    # The download road set by the control command "road", if any; a reset
    # goes back to the base road (the demonstration's), if any.
    road = None
    base_road = None

    def served_reply(self, operation, element):
        return self.road.reply(operation, element) if self.road else None

    def reset(self):
        self.road = self.base_road
