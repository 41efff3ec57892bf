#pragma once

#include <QString>

#include <functional>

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
    // Lets a session signed in offline go online by itself once the service
    // answers again: quietly, without any window, in the background; the
    // main window hears of it as of a sign-in (and the list is reloaded).
    // `stillWanted` is asked on the main thread just before: false (another
    // mode shows now, whose open set a reload would take away) leaves the
    // session offline for now. Nothing while online or signed out. Asked
    // whenever the mode shows and now and then while it does.
    virtual void resumeOnlineSession(std::function<bool()> stillWanted) = 0;
    // The keying and statistics services; null: the buttons that need them
    // say the service cannot be reached.
    virtual VUKWOstrelWebService *keyingService() const = 0;
    virtual VUKWOstrelStatsWebService *statisticsService() const = 0;
};
