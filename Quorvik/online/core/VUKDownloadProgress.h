#pragma once

#include <QString>

// What a download of image sets tells the window that shows it. Called on the
// download's worker thread, in order; an implementation that touches widgets
// hands the calls to the main thread itself.
class VUKDownloadProgress {
public:
    // The steps of a run, in the order they come.
    enum State : int {
        ProjectFiles = 0, // the project's configuration and review answers
        Images = 1, // the page images (and keyer A's file) of each set
        Dictionaries = 2, // the dictionaries the configuration names
        End = 3, // the run is over
    };

    virtual ~VUKDownloadProgress() = default;

    virtual void setCurrentState(State state) = 0;
    // The file being fetched, with how many of the step's files are done and
    // how many there are (0 when not known yet).
    virtual void setCurrentFile(const QString &fileName, int done, int total) = 0;
};
