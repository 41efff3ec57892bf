#pragma once

#include "VUKModeController.h"
#include "VUKViewController.h"

#include <QString>

// A mode this build does not have yet: its view says so, and it neither
// displays nor hides anything. As the image-set mode it still saves the open
// set's batch file when asked (the statistics session belongs to the real
// mode), so that nothing keyed is lost however a set came to be open.
class VUKUnavailableMode : public VUKViewController, public VUKImageSetMode {
    Q_OBJECT

public:
    // `message` is the text shown in the mode's view.
    explicit VUKUnavailableMode(QString message, QObject *parent = nullptr);

    QString message() const { return m_message; }

    // VUKImageSetMode
    void setSession(const VUKModeSession &session) override { m_session = session; }
    void displayContent() override { }
    void hideContent() override { }
    QObject *viewController() override { return this; }
    void saveBatchToFile(bool flag) override;
    void reloadData() override { }

protected:
    QWidget *makeView() override;

private:
    QString m_message;
    VUKModeSession m_session;
};
