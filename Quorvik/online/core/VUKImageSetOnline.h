#pragma once

#include <QString>

class VUKWOstrelStatsWebService;
class VUKWOstrelWebService;

// The online service as the image-set mode reaches it: the signed-in user,
// the connection, and the keying and statistics services its list, opening,
// downloads and submits use. Implemented by VUKOnlineService; tests give
// their own.
class VUKImageSetOnline {
public:
    virtual ~VUKImageSetOnline() = default;

    // The signed-in user (empty: nobody; the list is then empty).
    virtual QString userName() const = 0;
    // The id the service gave the user (empty: signed in offline, or nobody).
    virtual QString userId() const = 0;
    // Whether the keying service can be reached; may block.
    virtual bool isConnectedToInternet() = 0;
    // Signed in without the service.
    virtual bool isOffline() const = 0;
    // Makes an offline session online (asked before a download and a submit).
    virtual void ensureUserOnline() = 0;
    // The keying and statistics services; null: the buttons that need them
    // say the service cannot be reached.
    virtual VUKWOstrelWebService *keyingService() const = 0;
    virtual VUKWOstrelStatsWebService *statisticsService() const = 0;
};
