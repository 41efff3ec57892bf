#pragma once

#include "VUKSheetDialog.h"

#include <cstdint>
#include <memory>

class QProgressBar;
class QPushButton;
class VUKProjectsProgressDelegate;
namespace Ui {
class ProjectsProgress;
}

// The progress sheet of a download: one bar for each step (project files,
// images, dictionaries; VUKProjectsProgressStates). The download reports each
// step with setCurrentState(); step 3 ends the sheet with 1. The sheet's one
// Cancel button (and Escape) cancels the whole download: the delegate hears cancel(), then the
// sheet ends with 0. The sheet ends once; whatever arrives after that (a late
// step, a second cancel) changes nothing.
class VUKProjectsProgress : public VUKSheetDialog {
    Q_OBJECT

public:
    explicit VUKProjectsProgress(QWidget *parent = nullptr);
    ~VUKProjectsProgress() override;

    // Keeps `delegate` (not owned) and shows the sheet on `window`.
    void showProgressWithDelegate(VUKProjectsProgressDelegate *delegate, QWidget *window);
    void setCurrentState(std::int64_t state);
    void cancelProgress();
    void reject() override { cancelProgress(); }

    VUKProjectsProgressDelegate *delegate() const { return m_delegate; }
    QProgressBar *projectFiles() const;
    QProgressBar *projectImages() const;
    QProgressBar *projectDictionaries() const;
    // The sheet's Cancel button.
    QPushButton *cancelProject() const;

private:
    void dowloadImageSetSheetDidEnd(int returnCode);

    std::unique_ptr<Ui::ProjectsProgress> m_ui;
    VUKProjectsProgressDelegate *m_delegate = nullptr;
};
